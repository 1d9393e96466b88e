// The central dispatch: one switch over the node kind sends every node to
// its emitter. Kinds whose emitters belong to writers that do not exist yet
// fail with a generation error naming the kind, so a missing writer is
// never mistaken for output.
#include <string>

#include "generator/core/generator.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/date_parts.h"
#include "generator/expressions/date_time.h"
#include "generator/expressions/functions.h"
#include "generator/expressions/literals.h"
#include "generator/expressions/operators.h"
#include "generator/expressions/regexp.h"
#include "generator/types/casts.h"
#include "generator/types/data_types.h"

namespace tarnwick {

namespace {

using D = DialectType;

// Kinds refused for a HANA target before anything is written: their
// meaning there needs a conversion nobody has verified.
bool refused_for_hana(Kind k) {
  switch (k) {
    case Kind::ILike:
    case Kind::Substring:
    case Kind::CurrentDate:
    case Kind::CurrentTime:
    case Kind::CurrentTimestamp:
    case Kind::DateAdd:
    case Kind::DateSub:
    case Kind::DateDiff:
    case Kind::Command:
    case Kind::Raw:
    case Kind::ToNumber:
    case Kind::TimestampAdd:
    case Kind::TimestampSub:
    case Kind::TimestampDiff:
    case Kind::StrPosition:
    case Kind::StrToDate:
    case Kind::StrToTime:
    case Kind::TimeToStr:
      return true;
    default:
      return false;
  }
}

Status pre_check(const Generator& g, Kind k) {
  const auto target = g.target();
  if (!target) return {};
  if (*target == D::Vertica && (k == Kind::GroupConcat || k == Kind::StringAgg)) {
    return Error::unsupported("string aggregation without Vertica's byte limit and overflow behavior", "vertica");
  }
  if (*target == D::Hana) {
    if (k == Kind::GroupConcat || k == Kind::StringAgg || k == Kind::ListAgg) {
      return unsupported_for_dialect_error(
          g, "STRING_AGG/LISTAGG/GROUP_CONCAT to HANA requires a verified conversion of NULL input semantics");
    }
    if (refused_for_hana(k)) {
      std::string feature(kind_key(k));
      feature += " requires a verified conversion to HANA semantics";
      return Error::unsupported(std::move(feature), "hana");
    }
  }
  return {};
}

template <Kind K>
Status binary(Generator& g, const Expression& e) {
  const auto spelling = operator_spelling(g, K);
  if (!spelling) return not_implemented_error(K);
  return generate_binary_operator(g, e.get<K>(), spelling->text, spelling->code);
}

template <Kind K>
Status bitwise(Generator& g, const Expression& e, std::string_view call) {
  if (auto spelling = operator_spelling(g, K)) {
    return generate_binary_operator(g, e.get<K>(), spelling->text, spelling->code);
  }
  const auto& op = e.get<K>();
  return generate_keyword_call(g, call, op.left, &op.right);
}

Status generate_null(Generator& g) {
  write_keyword(g, "NULL");
  return {};
}

Status generate_boolean(Generator& g, const Rec<Kind::Boolean>& b) {
  write_keyword(g, b.value_ ? "TRUE" : "FALSE");
  return {};
}

Status word_call(Generator& g, std::string_view word) {
  write_keyword(g, word);
  write(g, "()");
  return {};
}

Status write_verbatim(Generator& g, std::string_view text) {
  write(g, text);
  return {};
}

Status write_with_comments(Generator& g, const Rec<Kind::Annotated>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  write_trailing_comments(g, node.trailing_comments);
  return {};
}

Status generate_kill(Generator& g, const Rec<Kind::Kill>& kill) {
  write_keyword(g, "KILL");
  write_space(g);
  if (kill.kind) {
    write_keyword(g, *kill.kind);
    write_space(g);
  }
  return generate_guarded(g, kill.this_);
}

Status generate_unary_call(Generator& g, std::string_view name, const Expression& arg) {
  write_function_name(g, name);
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, arg));
  write_char(g, ')');
  return {};
}

Status generate_parse_json(Generator& g, const Rec<Kind::ParseJson>& node) {
  switch (g.f().parse_json_form) {
    case ParseJsonForm::CastJson:
      write_keyword(g, "CAST");
      write_char(g, '(');
      TW_CHECK(generate_guarded(g, node.this_));
      write_keyword(g, " AS ");
      write_keyword(g, "JSON");
      write_char(g, ')');
      return {};
    case ParseJsonForm::Bare:
      return generate_guarded(g, node.this_);
    case ParseJsonForm::Call:
      break;
  }
  return generate_unary_call(g, g.f().parse_json_name, node.this_);
}

Status generate_jsonb_contains(Generator& g, const Rec<Kind::JSONBContains>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  write_space(g);
  write(g, node.original_name ? std::string_view(*node.original_name) : std::string_view("?"));
  write_space(g);
  return generate_guarded(g, node.expression);
}

Status generate_default_constraint(Generator& g, const Rec<Kind::DefaultColumnConstraint>& node) {
  write_keyword(g, "DEFAULT");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.this_));
  if (node.for_column) {
    write_space(g);
    write_keyword(g, "FOR");
    write_space(g);
    generate_identifier(g, *node.for_column);
  }
  return {};
}

Status generate_storage_property(Generator& g, const Rec<Kind::StorageProperty>& node) {
  if (!g.target_is(D::Hana)) return unsupported_for_dialect_error(g, "HANA storage property has no verified target mapping");
  write(g, node.name);
  for (const Expression& v : node.values) {
    write_space(g);
    TW_CHECK(generate_guarded(g, v));
  }
  return {};
}

Status generate_view_parameter(Generator& g, const Rec<Kind::ViewParameter>& node) {
  if (!g.target_is(D::Hana)) {
    return unsupported_for_dialect_error(g, "HANA calculation-view PLACEHOLDER has no verified target mapping");
  }
  write(g, "PLACEHOLDER.");
  generate_identifier(g, node.name);
  write(g, " => ");
  return generate_guarded(g, node.value_);
}

Status generate_variadic_keyword(Generator& g, const Rec<Kind::Variadic>& node) {
  write_keyword(g, "VARIADIC");
  write_space(g);
  return generate_guarded(g, node.this_);
}

template <Kind K>
Status variadic(Generator& g, const Expression& e, std::string_view name) {
  return generate_variadic_function(g, name, e.get<K>().expressions);
}

template <Kind K>
Status variadic_original(Generator& g, const Expression& e, std::string_view name) {
  const auto& rec = e.get<K>();
  return generate_variadic_function(g, rec.original_name ? std::string_view(*rec.original_name) : name,
                                    rec.expressions);
}

}  // namespace

Status generate_expression(Generator& g, const Expression& e) {
  const Kind k = e.kind();
  TW_CHECK(pre_check(g, k));
  const GeneratorFeatures& f = g.f();
  switch (k) {
    // Leaves.
    case Kind::Null:
      return generate_null(g);
    case Kind::Boolean:
      return generate_boolean(g, e.get<Kind::Boolean>());
    case Kind::Literal:
      return generate_typed_literal(g, e.get<Kind::Literal>());
    case Kind::Identifier:
      generate_identifier(g, e.get<Kind::Identifier>());
      return {};
    case Kind::Column:
      return generate_column(g, e.get<Kind::Column>());
    case Kind::Star:
      return generate_star(g, e.get<Kind::Star>());
    case Kind::Var:
      return generate_var(g, e.get<Kind::Var>());
    case Kind::Raw:
      return write_verbatim(g, e.get<Kind::Raw>().sql);
    case Kind::Command:
      return generate_command(g, e.get<Kind::Command>());

    // Operators.
    case Kind::And:
      return generate_connector(g, e.get<Kind::And>(), false);
    case Kind::Or:
      return generate_connector(g, e.get<Kind::Or>(), true);
#define TW_BINARY_ARM(K) \
  case Kind::K:          \
    return binary<Kind::K>(g, e);
      TW_BINARY_ARM(Add)
      TW_BINARY_ARM(Sub)
      TW_BINARY_ARM(Mul)
      TW_BINARY_ARM(Div)
      TW_BINARY_ARM(Mod)
      TW_BINARY_ARM(Eq)
      TW_BINARY_ARM(Neq)
      TW_BINARY_ARM(Lt)
      TW_BINARY_ARM(Lte)
      TW_BINARY_ARM(Gt)
      TW_BINARY_ARM(Gte)
      TW_BINARY_ARM(Match)
      TW_BINARY_ARM(Adjacent)
      TW_BINARY_ARM(TsMatch)
      TW_BINARY_ARM(PropertyEQ)
      TW_BINARY_ARM(ArrayContainsAll)
      TW_BINARY_ARM(ArrayContainedBy)
      TW_BINARY_ARM(ArrayOverlaps)
      TW_BINARY_ARM(JSONBContainsAllTopKeys)
      TW_BINARY_ARM(JSONBContainsAnyTopKeys)
      TW_BINARY_ARM(JSONBDeleteAtPath)
      TW_BINARY_ARM(ExtendsLeft)
      TW_BINARY_ARM(ExtendsRight)
      TW_BINARY_ARM(Glob)
#undef TW_BINARY_ARM
    case Kind::Concat:
      if (f.concat_form == ConcatForm::Call) return generate_concat_call(g, e.get<Kind::Concat>());
      return binary<Kind::Concat>(g, e);
    case Kind::BitwiseAnd:
      return bitwise<Kind::BitwiseAnd>(g, e, "BITWISE_AND");
    case Kind::BitwiseOr:
      return bitwise<Kind::BitwiseOr>(g, e, "BITWISE_OR");
    case Kind::BitwiseXor:
      return bitwise<Kind::BitwiseXor>(g, e, "BITWISE_XOR");
    case Kind::BitwiseLeftShift:
      return bitwise<Kind::BitwiseLeftShift>(g, e, f.bitwise_calls ? "BITWISE_LEFT_SHIFT" : "SHIFTLEFT");
    case Kind::BitwiseRightShift:
      return bitwise<Kind::BitwiseRightShift>(g, e, f.bitwise_calls ? "BITWISE_RIGHT_SHIFT" : "SHIFTRIGHT");
    case Kind::BitwiseNot:
      if (f.bitwise_calls) return generate_keyword_call(g, "BITWISE_NOT", e.get<Kind::BitwiseNot>().this_, nullptr);
      return generate_prefix_operator(g, e.get<Kind::BitwiseNot>().this_, "~");
    case Kind::Neg:
      return generate_prefix_operator(g, e.get<Kind::Neg>().this_, "-");
    case Kind::Not:
      return generate_not(g, e.get<Kind::Not>());
    case Kind::Xor:
      return generate_xor(g, e.get<Kind::Xor>());
    case Kind::IntDiv:
      return generate_int_div(g, e.get<Kind::IntDiv>());
    case Kind::JSONBContains:
      return generate_jsonb_contains(g, e.get<Kind::JSONBContains>());

    // Grouping, names and small forms.
    case Kind::Paren:
      return generate_paren(g, e.get<Kind::Paren>());
    case Kind::Annotated:
      return write_with_comments(g, e.get<Kind::Annotated>());
    case Kind::Alias:
      return generate_alias(g, e.get<Kind::Alias>());
    case Kind::Tuple:
      return generate_tuple(g, e.get<Kind::Tuple>());
    case Kind::Dot:
      return generate_dot(g, e.get<Kind::Dot>());
    case Kind::NamedArgument:
      return generate_named_argument(g, e.get<Kind::NamedArgument>());
    case Kind::Lambda:
      return generate_lambda(g, e.get<Kind::Lambda>());
    case Kind::Variadic:
      return generate_variadic_keyword(g, e.get<Kind::Variadic>());
    case Kind::Kill:
      return generate_kill(g, e.get<Kind::Kill>());
    case Kind::DefaultColumnConstraint:
      return generate_default_constraint(g, e.get<Kind::DefaultColumnConstraint>());
    case Kind::StorageProperty:
      return generate_storage_property(g, e.get<Kind::StorageProperty>());
    case Kind::ViewParameter:
      return generate_view_parameter(g, e.get<Kind::ViewParameter>());

    // Literals of time.
    case Kind::Interval:
      return generate_interval(g, e.get<Kind::Interval>());
    case Kind::DateAdd:
      return generate_date_add_sub(g, e.get<Kind::DateAdd>(), "DATE_ADD");
    case Kind::DateSub:
      return generate_date_add_sub(g, e.get<Kind::DateSub>(), "DATE_SUB");

    // Types and casts.
    case Kind::DataType:
      return generate_data_type(g, e.get<Kind::DataType>());
    case Kind::Cast:
      return generate_cast(g, e.get<Kind::Cast>());
    case Kind::TryCast:
      return generate_try_cast(g, e.get<Kind::TryCast>());
    case Kind::SafeCast:
      return generate_safe_cast(g, e.get<Kind::SafeCast>());
    case Kind::Convert:
      return generate_convert(g, e.get<Kind::Convert>());
    case Kind::JSONCast:
      return generate_json_cast(g, e.get<Kind::JSONCast>());
    case Kind::ToDouble:
      return generate_to_double(g, e.get<Kind::ToDouble>());
    case Kind::CastToStrType:
      return generate_cast_to_str_type(g, e.get<Kind::CastToStrType>());

    // Fixed words and ranking calls.
    case Kind::CurrentDate:
      write_keyword(g, "CURRENT_DATE");
      return {};
    case Kind::RowNumber:
      if (f.lowercase_row_number) {
        write(g, "row_number()");
        return {};
      }
      return word_call(g, "ROW_NUMBER");
    case Kind::Random:
      return word_call(g, "RANDOM");
    case Kind::Pi:
      return word_call(g, "PI");
    case Kind::Rank:
      return generate_rank_call(g, "RANK", e.get<Kind::Rank>().args, e.get<Kind::Rank>().order_by);
    case Kind::PercentRank:
      return generate_rank_call(g, "PERCENT_RANK", e.get<Kind::PercentRank>().args, e.get<Kind::PercentRank>().order_by);
    case Kind::CumeDist:
      return generate_rank_call(g, "CUME_DIST", e.get<Kind::CumeDist>().args, e.get<Kind::CumeDist>().order_by);
    case Kind::DenseRank:
      return generate_dense_rank(g, e.get<Kind::DenseRank>());

    case Kind::Function:
      return generate_function(g, e.get<Kind::Function>());
    case Kind::Array:
      return generate_array(g, e.get<Kind::Array>());
    case Kind::DPipe:
      return generate_dpipe(g, e.get<Kind::DPipe>());
    case Kind::Transaction:
      return generate_transaction(g, e.get<Kind::Transaction>());
    case Kind::PivotAlias:
      return generate_pivot_alias(g, e.get<Kind::PivotAlias>());
    case Kind::HistoricalData:
      return generate_historical_data(g, e.get<Kind::HistoricalData>());
    case Kind::JSONPath:
      return generate_json_path(g, e.get<Kind::JSONPath>());
    case Kind::Log:
      return generate_log(g, e.get<Kind::Log>());
    case Kind::Where:
      return generate_where(g, e.get<Kind::Where>());
    case Kind::Heredoc:
      return generate_heredoc(g, e.get<Kind::Heredoc>());
    case Kind::Changes:
      return generate_changes(g, e.get<Kind::Changes>());
    case Kind::Version:
      return generate_version(g, e.get<Kind::Version>());
    case Kind::Limit:
      return generate_limit(g, e.get<Kind::Limit>());
    case Kind::Fetch:
      return generate_fetch(g, e.get<Kind::Fetch>());
    case Kind::Values:
      return generate_values(g, e.get<Kind::Values>());
    case Kind::AtTimeZone:
      return generate_at_time_zone(g, e.get<Kind::AtTimeZone>());
    case Kind::FromTimeZone:
      return generate_from_time_zone(g, e.get<Kind::FromTimeZone>());

    // Function forms written here.
    case Kind::ParseJson:
      return generate_parse_json(g, e.get<Kind::ParseJson>());
    case Kind::Initcap:
      if (f.initcap_by_regexp) {
        write_keyword(g, "REGEXP_REPLACE");
        write_char(g, '(');
        TW_CHECK(generate_guarded(g, e.get<Kind::Initcap>().this_));
        write(g, ", '(\\w)(\\w*)', x -> UPPER(x[1]) || LOWER(x[2]))");
        return {};
      }
      return generate_unary_call(g, "INITCAP", e.get<Kind::Initcap>().this_);
    case Kind::ArrayCompact:
      if (f.array_compact_by_filter) {
        write(g, "LIST_FILTER(");
        TW_CHECK(generate_guarded(g, e.get<Kind::ArrayCompact>().this_));
        write(g, ", _u -> NOT _u IS NULL)");
        return {};
      }
      return generate_unary_call(g, "ARRAY_COMPACT", e.get<Kind::ArrayCompact>().this_);
    case Kind::Greatest:
      return variadic<Kind::Greatest>(g, e, "GREATEST");
    case Kind::Least:
      return variadic<Kind::Least>(g, e, "LEAST");
    case Kind::Coalesce:
      return variadic_original<Kind::Coalesce>(g, e, "COALESCE");
    case Kind::ArrayConcat:
      return variadic<Kind::ArrayConcat>(g, e, "ARRAY_CONCAT");
    case Kind::ArrayIntersect:
      return variadic_original<Kind::ArrayIntersect>(g, e, "ARRAY_INTERSECT");
    case Kind::ArrayZip:
      return variadic<Kind::ArrayZip>(g, e, "ARRAYS_ZIP");
    case Kind::MapConcat:
      return variadic<Kind::MapConcat>(g, e, "MAP_CONCAT");
    case Kind::JsonArray:
      return variadic<Kind::JsonArray>(g, e, "JSON_ARRAY");

    // Regular expressions with source-dialect options have no verified
    // mapping except into HANA.
    case Kind::RegexpLike:
    case Kind::RegexpReplace:
    case Kind::RegexpExtract:
    case Kind::RegexpInstr:
    case Kind::RegexpCount:
      return generate_regexp(g, e);

    // Kinds that have no SQL form in any target.
    case Kind::PreWhere:
    case Kind::Stream:
    case Kind::UsingData:
    case Kind::XmlNamespace:
    case Kind::Join:
    case Kind::With:
    case Kind::LateralView:
    case Kind::Over:
    case Kind::CurrentTimestampLTZ:
    case Kind::DateFromUnixDate:
    case Kind::UnixDate:
    case Kind::UnixSeconds:
    case Kind::UnixMillis:
    case Kind::UnixMicros:
    case Kind::UnixToTimeStr:
    case Kind::DateToDi:
    case Kind::DiToDate:
    case Kind::TsOrDiToDi:
    case Kind::TsOrDsToDatetime:
    case Kind::TsOrDsToTimestamp:
    case Kind::YearOfWeek:
    case Kind::YearOfWeekIso:
    case Kind::BitwiseCount:
    case Kind::ArrayUniqueAgg:
    case Kind::BoolXorAgg:
    case Kind::ByteLength:
    case Kind::Hex:
    case Kind::LowerHex:
    case Kind::Unicode:
    case Kind::IsNan:
    case Kind::IsInf:
    case Kind::DayOfWeekIso:
    case Kind::TimeStrToUnix:
    case Kind::SessionUser:
    case Kind::SHA:
    case Kind::SHA1Digest:
    case Kind::ExplodingGenerateSeries:
    case Kind::ToArray:
    case Kind::StarMap:
    case Kind::HexStringExpr:
    case Kind::AutoIncrementColumnConstraint:
    case Kind::CommentColumnConstraint:
    case Kind::Pad:
    case Kind::Int64:
    case Kind::StringFunc:
    case Kind::JSONObject:
    case Kind::JSONBExtract:
    case Kind::JSONBool:
    case Kind::MD5NumberLower64:
    case Kind::MD5NumberUpper64:
    case Kind::Ntile:
    case Kind::ReturnStmt:
      return report_unsupported(g, "unsupported expression");

    // Text and epoch conversions to points in time.
    case Kind::StrToTime:
      return generate_str_to_time(g, e.get<Kind::StrToTime>());
    case Kind::StrToUnix:
      return generate_str_to_unix(g, e.get<Kind::StrToUnix>());
    case Kind::UnixToTime:
      return generate_unix_to_time(g, e.get<Kind::UnixToTime>());
    case Kind::IntervalOp:
      return generate_interval_op(g, e.get<Kind::IntervalOp>());

    default:
      return not_implemented_error(k);
  }
}

}  // namespace tarnwick
