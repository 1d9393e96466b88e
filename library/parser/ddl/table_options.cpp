// Table options and storage clauses after the element list.
#include "parser/ddl/table_options.h"

#include <cstdint>
#include <optional>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/ddl/columns.h"
#include "parser/ddl/constraints.h"
#include "parser/ddl/raw_text.h"
#include "parser/ddl/simple_values.h"
#include "parser/expressions/expressions.h"
#include "parser/queries/query.h"
#include "parser/types/data_types.h"

namespace tarnwick {

using parser_detail::boolean_node;
using parser_detail::identifier_node;
using parser_detail::var_node;

namespace {

// Drops the token that expect returns, so that callers needing only the check can use TW_CHECK.
Status expect_token(Parser& p, TokenType t) {
  TW_TRY(const Token* tok, p.expect(t));
  (void)tok;
  return {};
}

// Wider than is_name_token alone: keywords that can serve as identifiers pass too.
bool is_name_or_like(const Parser& p) { return is_name_token(p.peek_type()) || p.check_identifier_like(); }

Result<Expression> stacked_expression(Parser& p) {
  return stacked([&p]() { return parse_expression(p); });
}

Result<Expression> guarded_primary(Parser& p) {
  return guarded(p, [&p]() { return parse_primary(p); });
}

// Holds a clause as finished SQL text. It is used where the clause is rebuilt from its tokens
// instead of parsed into nodes, as for row access policies and some PARTITION BY forms.
Expression raw_node(std::string sql) {
  ast::Raw raw;
  raw.sql = std::move(sql);
  return Expression::make<Kind::Raw>(std::move(raw));
}

// Builds a node whose record needs only its this_ member. The record type is deduced from what
// get<K>() returns, so K must name a kind whose record can be default-constructed and has this_.
template <Kind K>
Expression this_of(Expression value) {
  typename std::remove_reference_t<decltype(std::declval<Expression&>().get<K>())> record;
  record.this_ = std::move(value);
  return Expression::make<K>(std::move(record));
}

}  // namespace

// ------------------------------------------------------------ WITH (...)

Result<TextPairs> parse_with_property_list(Parser& p) {
  TextPairs pairs;
  TW_CHECK(expect_token(p, TokenType::LParen));
  // An empty WITH () is accepted and gives no pairs.
  if (p.match(TokenType::RParen)) return pairs;
  for (;;) {
    // Quoted names keep their quotes in the text, so that they are written
    // back as names, never as bare words or strings.
    const bool quoted_name = p.check(TokenType::QuotedIdentifier);
    TW_TRY(std::string name, expect_name_sql(p));
    // PARTITIONED BY is two tokens, while a pair has room for one name, so it is stored as
    // PARTITIONED_BY. A quoted "partitioned" is an ordinary name and does not take this path.
    if (!quoted_name && word_equal(name, "partitioned") && p.match(TokenType::By)) name = "PARTITIONED_BY";
    TW_CHECK(expect_token(p, TokenType::Eq));
    std::string value;
    if (p.match(TokenType::LParen)) {
      value = "(";
      // Counts the "(" already consumed. The loop stops on the ")" that brings it to zero without
      // consuming that token, so the check after the loop also catches a list that never closes.
      std::size_t depth = 1;
      TokenType previous = TokenType::LParen;
      while (!p.at_end() && !p.check(TokenType::Eof)) {
        const TokenType t = p.peek_type();
        if (t == TokenType::LParen) ++depth;
        if (t == TokenType::RParen && --depth == 0) break;
        // A space goes before a token unless the token is a parenthesis or comma, or follows a
        // parenthesis. For (a, b c) the text grows as "(a", "(a,", "(a, b", "(a, b c", and f(x)
        // stays unspaced.
        if (t != TokenType::LParen && t != TokenType::RParen && t != TokenType::Comma &&
            previous != TokenType::LParen && previous != TokenType::RParen) {
          value.push_back(' ');
        }
        append_token_sql(p, value, p.peek());
        previous = t;
        p.bump();
      }
      TW_CHECK(expect_token(p, TokenType::RParen));
      value.push_back(')');
    } else if (p.check(TokenType::String)) {
      value = stored_value_text(p, p.peek());
      p.bump();
    } else if ((p.check(TokenType::Identifier) || p.check(TokenType::Var)) &&
               word_equal(p.peek_text(), "ARRAY") && p.check_next(TokenType::LBracket)) {
      // The word is kept in its written case, and the elements are added to the text one at a
      // time.
      value = std::string(p.peek_text()) + "[";
      p.position += 2;
      bool first = true;
      for (;;) {
        // From the second element on, a comma must come first. It reaches the text only together
        // with the next element, so ARRAY[a,] is stored as ARRAY[a].
        if (!first) {
          if (!p.check(TokenType::Comma)) break;
          p.bump();
        }
        if (is_name_token(p.peek_type())) {
          if (!first) value += ", ";
          append_token_sql(p, value, p.peek());
          p.bump();
        } else if (p.check(TokenType::String)) {
          if (!first) value += ", ";
          value += stored_value_text(p, p.peek());
          p.bump();
        } else {
          // Anything but a name or a string ends the elements, and the check for "]" then reports
          // it if the bracket does not follow.
          break;
        }
        first = false;
      }
      TW_CHECK(expect_token(p, TokenType::RBracket));
      value.push_back(']');
    } else if (p.check(TokenType::Number)) {
      value = std::string(p.peek_text());
      p.bump();
    } else {
      TW_TRY(value, expect_name_sql(p));
    }
    pairs.emplace_back(std::move(name), std::move(value));
    // A comma directly before the closing parenthesis is allowed and adds no pair.
    if (!p.match(TokenType::Comma) || p.check(TokenType::RParen)) break;
  }
  TW_CHECK(expect_token(p, TokenType::RParen));
  return pairs;
}

// ------------------------------------------------------------ MySQL / TiDB options

namespace {

// A MySQL option value: a string kept as '...', a quoted name with its
// quotes, other tokens as written.
std::optional<std::string> read_option_value(Parser& p) {
  if (p.check(TokenType::String) || p.check(TokenType::Number) || is_name_or_like(p)) {
    std::string v = stored_value_text(p, p.peek());
    p.bump();
    return v;
  }
  // None means that nothing was consumed. The callers in parse_mysql_table_options then go back to
  // the start of the option and stop.
  return std::nullopt;
}

// The options are held in 64 bits, as large as any number the parser reads;
// a negative value is refused.
Result<std::uint64_t> non_negative(Parser& p, std::string_view name) {
  // Remembered so that the error for a negative value points at the number instead of at the token
  // after it.
  const std::size_t at = p.position;
  TW_TRY(std::int64_t n, p.expect_number());
  if (n < 0) {
    p.position = at;
    return p.error_at_current_owned(std::string(name) + " must be a non-negative integer");
  }
  // The value is zero or more here, so the cast to unsigned cannot change it.
  return static_cast<std::uint64_t>(n);
}

// Takes the setting as a word or as a string. The text is upper-cased first, so ON, on and 'on'
// all give true, and anything other than ON or OFF is an error.
Result<bool> parse_ttl_enable_value(Parser& p) {
  std::string text;
  if (p.check(TokenType::String)) {
    text = std::string(p.peek_text());
    p.bump();
  } else {
    TW_TRY(text, expect_identifier_name(p));
  }
  text = ascii_upper(text);
  if (text == "ON") return true;
  if (text == "OFF") return false;
  return p.error_at_current("TTL_ENABLE must be ON or OFF");
}

}  // namespace

Result<std::optional<ast::TiDBTableOption>> parse_tidb_table_option(Parser& p, bool executable_comment) {
  using R = std::optional<ast::TiDBTableOption>;
  using K = ast::TiDBTableOptionKind;
  // Where the cursor returns when no option word matches, so a result of none consumes nothing.
  const std::size_t start = p.position;
  ast::TiDBTableOption option;
  // Recorded on the option so that later code can tell an option written in an executable comment
  // from one written plainly.
  option.executable_comment = executable_comment;
  if (p.match_identifier("SHARD_ROW_ID_BITS")) {
    p.match(TokenType::Eq);
    TW_TRY(std::uint64_t n, non_negative(p, "SHARD_ROW_ID_BITS"));
    option.kind = K(K::ShardRowIdBits{n});
  } else if (p.match_identifier("PRE_SPLIT_REGIONS")) {
    p.match(TokenType::Eq);
    TW_TRY(std::uint64_t n, non_negative(p, "PRE_SPLIT_REGIONS"));
    option.kind = K(K::PreSplitRegions{n});
  } else if (p.match_identifier("AUTO_RANDOM_BASE")) {
    p.match(TokenType::Eq);
    TW_TRY(std::uint64_t n, non_negative(p, "AUTO_RANDOM_BASE"));
    option.kind = K(K::AutoRandomBase{n});
  } else if (p.check_identifier("PLACEMENT") && p.check_next_identifier("POLICY")) {
    p.position += 2;
    // SET may be followed only by DEFAULT. Without SET either DEFAULT or a policy name is
    // accepted. DEFAULT leaves policy.policy empty, so an empty policy stands for the default.
    const bool set = p.match(TokenType::Set);
    p.match(TokenType::Eq);
    K::PlacementPolicy policy;
    if (set) {
      TW_CHECK(expect_token(p, TokenType::Default));
    } else if (!p.match(TokenType::Default)) {
      TW_TRY(ast::Identifier name, expect_identifier(p));
      policy.policy = std::move(name);
    }
    option.kind = K(std::move(policy));
  } else if (p.match_identifier("TTL_ENABLE")) {
    p.match(TokenType::Eq);
    TW_TRY(bool on, parse_ttl_enable_value(p));
    option.kind = K(K::TtlEnable{on});
  } else if (p.match_identifier("TTL_JOB_INTERVAL")) {
    p.match(TokenType::Eq);
    TW_TRY(std::string interval, p.expect_string());
    option.kind = K(K::TtlJobInterval{std::move(interval)});
  } else if (p.match_identifier("TTL")) {
    // The value has the form column + INTERVAL ..., for example TTL = created + INTERVAL 3 MONTH.
    // The plus sign is checked on its own, so the column and the interval are stored separately.
    p.match(TokenType::Eq);
    K::Ttl ttl;
    TW_TRY(ttl.column, expect_identifier(p));
    TW_CHECK(expect_token(p, TokenType::Plus));
    TW_TRY(Expression interval, guarded_primary(p));
    // The interval is read as a general primary expression and must then turn out to be an
    // Interval node; any other expression is refused.
    auto* record = interval.get_if<Kind::Interval>();
    if (!record) return p.error_at_current("Expected INTERVAL in TiDB TTL option");
    ttl.interval = std::move(*record);
    // A TTL_ENABLE directly after the interval belongs to this TTL and is stored in its enabled
    // member. Elsewhere the same word makes an option of its own.
    if (p.match_identifier("TTL_ENABLE")) {
      p.match(TokenType::Eq);
      TW_TRY(bool on, parse_ttl_enable_value(p));
      ttl.enabled = on;
    }
    option.kind = K(std::move(ttl));
  } else {
    p.position = start;
    return R();
  }
  return R(std::move(option));
}

Result<MysqlTableOptions> parse_mysql_table_options(Parser& p) {
  // Collects options until a token opens none, then returns what has been read. A word that looks
  // like an option but lacks its value is given back by resetting the position, so another clause
  // can claim it.
  MysqlTableOptions out;
  // Words that take a single value. AUTO_INCREMENT and COLLATE have token types of their own and
  // are tested separately.
  static constexpr std::string_view kValueOptions[] = {
      "ENGINE",           "ROW_FORMAT",         "KEY_BLOCK_SIZE", "PACK_KEYS",  "STATS_AUTO_RECALC",
      "STATS_PERSISTENT", "STATS_SAMPLE_PAGES", "MAX_ROWS",       "MIN_ROWS",   "CHECKSUM",
      "DELAY_KEY_WRITE",  "COMPRESSION",        "CONNECTION",     "TABLESPACE", "ENCRYPTION"};
  // When this is off, an option without "=" is not taken as an option, except COMMENT, whose "="
  // may be left out either way.
  const bool equals_optional = p.features().table_option_equals_optional;
  for (;;) {
    p.match(TokenType::Comma);
    if (p.features().auto_random_table_options) {
      std::vector<std::string> bodies = take_executable_comments(p, TidbOptionContext::InTableOptions);
      bool read = false;
      for (const std::string& body : bodies) {
        // Each comment body gets a parser of its own and has to consist entirely of TiDB options.
        // Text left over is an error, not something to skip.
        TW_TRY(Parser nested, new_executable_comment_parser(p, body));
        while (!nested.at_end() && !nested.check(TokenType::Eof)) {
          nested.match(TokenType::Comma);
          TW_TRY(auto option, parse_tidb_table_option(nested, true));
          if (!option) return nested.error_at_current("Unsupported TiDB table option in executable comment");
          out.tidb.push_back(std::move(*option));
          read = true;
        }
      }
      // Starts the next round so that a following comma or another comment is handled before the
      // ordinary options are tried.
      if (read) continue;
      TW_TRY(auto option, parse_tidb_table_option(p, false));
      if (option) {
        out.tidb.push_back(std::move(*option));
        continue;
      }
    }
    // Start of the current option, used to give its words back whenever the value turns out to be
    // missing.
    const std::size_t at = p.position;
    if (p.check(TokenType::Default) &&
        (p.check_next_identifier("CHARSET") || p.check_next_identifier("CHARACTER"))) {
      // Steps over DEFAULT and the word after it; SET follows only in the CHARACTER SET spelling.
      // Both spellings are stored under one name, so DEFAULT CHARSET=utf8 gives DEFAULT CHARACTER
      // SET with the value utf8.
      p.position += 2;
      p.match(TokenType::Set);
      std::optional<std::string> value;
      if (p.match(TokenType::Eq) || equals_optional) value = read_option_value(p);
      if (!value) {
        p.position = at;
        return out;
      }
      out.options.emplace_back("DEFAULT CHARACTER SET", std::move(*value));
      continue;
    }
    bool value_option = p.check(TokenType::AutoIncrement) || p.check(TokenType::Collate);
    if (!value_option && (p.check(TokenType::Identifier) || p.check(TokenType::Var))) {
      for (std::string_view w : kValueOptions) value_option = value_option || word_equal(p.peek_text(), w);
    }
    if (value_option) {
      // Taken before the cursor moves, since peek_text reads the current token. The name is
      // upper-cased but the value is not: engine=InnoDB gives ENGINE and InnoDB.
      std::string name = ascii_upper(p.peek_text());
      p.bump();
      // Where "=" is needed, a word without it starts some other clause
      // (PostgreSQL's TABLESPACE name): left to it.
      if (!p.match(TokenType::Eq) && !equals_optional) {
        p.position = at;
        return out;
      }
      auto value = read_option_value(p);
      if (!value) {
        p.position = at;
        return out;
      }
      out.options.emplace_back(std::move(name), std::move(*value));
      continue;
    }
    if (p.check(TokenType::Comment)) {
      p.bump();
      p.match(TokenType::Eq);
      // Only a string makes this the table option. Any other token puts COMMENT back unread.
      if (!p.check(TokenType::String)) {
        p.position = at;
        return out;
      }
      out.options.emplace_back("COMMENT", stored_value_text(p, p.peek()));
      p.bump();
      continue;
    }
    if (p.check_identifier("CHARSET") || (p.check_identifier("CHARACTER") && p.check_next(TokenType::Set))) {
      // CHARSET is one token and CHARACTER SET two, and both are stored as CHARACTER SET.
      p.position += p.check_identifier("CHARSET") ? 1 : 2;
      std::optional<std::string> value;
      if (p.match(TokenType::Eq) || equals_optional) value = read_option_value(p);
      if (!value) {
        p.position = at;
        return out;
      }
      out.options.emplace_back("CHARACTER SET", std::move(*value));
      continue;
    }
    return out;
  }
}

// ------------------------------------------------------------ Hive storage

namespace {

// Called with the opening parenthesis already consumed, and reads through the closing one. A pair
// 'k'='v' becomes an Eq node, and a key without a value is kept as it is.
Result<std::vector<Expression>> parse_property_entries(Parser& p) {
  std::vector<Expression> entries;
  while (!p.check(TokenType::RParen)) {
    TW_TRY(Expression key, guarded_primary(p));
    if (p.match(TokenType::Eq)) {
      TW_TRY(Expression value, guarded_primary(p));
      key = make_binary(Kind::Eq, std::move(key), std::move(value));
    }
    entries.push_back(std::move(key));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(expect_token(p, TokenType::RParen));
  return entries;
}

Result<std::optional<Expression>> parse_serde_properties_opt(Parser& p) {
  using R = std::optional<Expression>;
  // WITH is consumed before it is known whether SERDEPROPERTIES follows. If it does not, the
  // position returns to WITH, which may open another clause.
  const std::size_t at = p.position;
  const bool with = p.match_text_seq({"WITH"});
  if (!p.match(TokenType::SerdeProperties)) {
    p.position = at;
    return R();
  }
  ast::SerdeProperties sp;
  // Records that WITH was written, so the two spellings of the clause stay distinguishable.
  if (with) sp.with_ = boolean_node(true);
  if (p.match(TokenType::LParen)) {
    TW_TRY(sp.expressions, parse_property_entries(p));
  }
  return R(Expression::make<Kind::SerdeProperties>(std::move(sp)));
}

// A missing string gives a Null node instead of an error, so the property that holds it still has
// a value.
Expression string_or_null(Parser& p) {
  auto s = parse_string_literal_opt(p);
  return s ? std::move(*s) : Expression::make<Kind::Null>();
}

}  // namespace

// Called after ROW FORMAT. SERDE selects the first form and everything else is read as the
// delimited form, in which the word DELIMITED itself may be absent.
Result<Expression> parse_row_format_body(Parser& p) {
  if (p.match_text_seq({"SERDE"})) {
    ast::RowFormatSerdeProperty rf;
    rf.this_ = string_or_null(p);
    TW_TRY(rf.serde_properties, parse_serde_properties_opt(p));
    return Expression::make<Kind::RowFormatSerdeProperty>(std::move(rf));
  }
  p.match_text_seq({"DELIMITED"});
  ast::RowFormatDelimitedProperty rf;
  // The delimiter clauses are each optional but read in this order, and ESCAPED BY is looked for
  // only after FIELDS TERMINATED BY. One written out of order is left unread.
  if (p.match_text_seq({"FIELDS", "TERMINATED", "BY"})) {
    rf.fields_ = parse_string_literal_opt(p);
    if (p.match_text_seq({"ESCAPED", "BY"})) rf.escaped = parse_string_literal_opt(p);
  }
  if (p.match_text_seq({"COLLECTION", "ITEMS", "TERMINATED", "BY"}))
    rf.collection_items = parse_string_literal_opt(p);
  if (p.match_text_seq({"MAP", "KEYS", "TERMINATED", "BY"})) rf.map_keys = parse_string_literal_opt(p);
  if (p.match_text_seq({"LINES", "TERMINATED", "BY"})) rf.lines = parse_string_literal_opt(p);
  if (p.match_text_seq({"NULL", "DEFINED", "AS"})) rf.null = parse_string_literal_opt(p);
  TW_TRY(rf.serde, parse_serde_properties_opt(p));
  return Expression::make<Kind::RowFormatDelimitedProperty>(std::move(rf));
}

namespace {

// The format after STORED AS or USING; none when nothing readable follows.
std::optional<Expression> read_format(Parser& p) {
  if (p.check(TokenType::String)) {
    auto s = parse_string_literal_opt(p);
    return s;
  }
  if (is_name_or_like(p)) {
    // The format name keeps its written case and is stored as an unquoted identifier.
    Expression id = identifier_node(make_identifier(std::string(p.peek_text())));
    p.bump();
    return id;
  }
  return std::nullopt;
}

// Used for both tokens of a possible column definition in PARTITIONED BY. Type keywords are
// included because they may stand in either position, as the column's name or as its type.
bool is_column_candidate(TokenType t) {
  switch (t) {
    case TokenType::Identifier:
    case TokenType::Var:
    case TokenType::Boolean:
    case TokenType::TinyInt:
    case TokenType::SmallInt:
    case TokenType::Int:
    case TokenType::BigInt:
    case TokenType::Float:
    case TokenType::Double:
    case TokenType::Timestamp:
    case TokenType::Date:
      return true;
    default:
      return false;
  }
}

// Checks the word itself, because is_column_candidate also accepts plain identifiers. It separates
// dt STRING, a column with its type, from two names that merely stand side by side.
bool is_hive_type_word(std::string_view w) {
  static constexpr std::string_view kWords[] = {"INT",     "MAP",     "CHAR",     "DATE",     "FLOAT",
                                                "ARRAY",   "BIGINT",  "DOUBLE",   "STRING",   "BINARY",
                                                "STRUCT",  "INTEGER", "TINYINT",  "DECIMAL",  "NUMERIC",
                                                "VARCHAR", "BOOLEAN", "SMALLINT", "DATETIME", "TIMESTAMP"};
  for (std::string_view k : kWords) {
    if (word_equal(w, k)) return true;
  }
  return false;
}

// Reads one of three forms: a BUCKET or TRUNCATE transform with arguments, a column with its type,
// or any other expression. The first two are recognised before anything is consumed.
Result<Expression> parse_partitioned_item(Parser& p) {
  if (p.check_identifier("BUCKET") || p.check_identifier("TRUNCATE")) {
    std::string name(p.peek_text());
    p.bump();
    TW_CHECK(expect_token(p, TokenType::LParen));
    std::vector<Expression> args;
    if (!p.check(TokenType::RParen)) {
      TW_TRY(args, parse_argument_list(p));
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    return make_function_expression(std::move(name), std::move(args));
  }
  // Both tokens must qualify and the second must be a known type word. For dt STRING this gives a
  // column definition; for dt followed by a comma the item is read as an expression.
  if (is_column_candidate(p.peek_type()) && is_column_candidate(p.peek_type_at(1)) && p.token_at_offset(1) &&
      is_hive_type_word(p.token_at_offset(1)->text())) {
    ast::ColumnDef def;
    def.name = make_identifier(std::string(p.peek_text()));
    p.bump();
    TW_TRY(def.data_type, parse_guarded_data_type(p));
    if (p.check(TokenType::Comment)) {
      // A column comment would be dropped by the partition item: keep the
      // whole definition instead.
      p.bump();
      TW_TRY(std::string text, p.expect_string());
      def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::Comment{std::move(text)}));
      // constraints holds the comment itself and constraint_order its place among the constraints,
      // so the two lists are extended together.
      def.constraint_order.push_back(ast::ColumnConstraintKind::Comment);
    }
    return Expression::make<Kind::ColumnDef>(std::move(def));
  }
  return stacked_expression(p);
}

}  // namespace

Result<std::vector<Expression>> parse_hive_storage_properties(Parser& p) {
  // Clauses are kept in the order they were written, apart from the table comment, which is added
  // at the end.
  std::vector<Expression> list;
  // Filled by the first COMMENT only. A second one matches no branch, so it ends the clauses and
  // stays unread.
  std::optional<Expression> comment;
  for (;;) {
    if (p.check(TokenType::Row) && p.check_next(TokenType::Format)) {
      p.position += 2;
      TW_TRY(Expression rf, parse_row_format_body(p));
      list.push_back(std::move(rf));
      continue;
    }
    if (p.match_identifier("STORED")) {
      if (p.match(TokenType::As)) {
        ast::FileFormatProperty ff;
        // INPUTFORMAT takes the place of a format name and may be followed by OUTPUTFORMAT; both
        // strings go into one node.
        if (p.match(TokenType::InputFormat)) {
          ast::InputOutputFormat io;
          io.input_format = parse_string_literal_opt(p);
          if (p.match_identifier("OUTPUTFORMAT")) io.output_format = parse_string_literal_opt(p);
          ff.this_ = Expression::make<Kind::InputOutputFormat>(std::move(io));
        } else {
          ff.this_ = read_format(p);
          if (!ff.this_) return p.error_at_current("Expected file format after STORED AS");
        }
        // Marks the property as coming from STORED AS. USING below builds the same kind of
        // property and leaves this unset, which is how the two are told apart.
        ff.hive_format = boolean_node(true);
        list.push_back(Expression::make<Kind::FileFormatProperty>(std::move(ff)));
        continue;
      }
      if (p.match(TokenType::By)) {
        list.push_back(this_of<Kind::StorageHandlerProperty>(string_or_null(p)));
        continue;
      }
      // Once STORED has been consumed there is no other reading of the word, so this is an error
      // and not a return to the caller.
      return p.error_at_current("Expected AS or BY after STORED");
    }
    if (p.match(TokenType::Using)) {
      ast::FileFormatProperty ff;
      ff.this_ = read_format(p);
      if (!ff.this_) return p.error_at_current("Expected data source after USING");
      list.push_back(Expression::make<Kind::FileFormatProperty>(std::move(ff)));
      continue;
    }
    // Spark reads the table's COMMENT among the clauses after USING; it is
    // held last, where a COMMENT before the clauses is.
    if (!comment && p.check(TokenType::Comment) && p.check_next(TokenType::String)) {
      p.bump();
      TW_TRY(std::string text, p.expect_string());
      comment = this_of<Kind::SchemaCommentProperty>(make_string_literal(std::move(text)));
      continue;
    }
    if (p.match_identifier("LOCATION")) {
      // The path is the clause: a LOCATION with none is incomplete.
      std::optional<Expression> path = parse_string_literal_opt(p);
      if (!path) return p.error_at_current("Expected a path after LOCATION");
      list.push_back(this_of<Kind::LocationProperty>(std::move(*path)));
      continue;
    }
    if (p.match_identifier("TBLPROPERTIES")) {
      TW_CHECK(expect_token(p, TokenType::LParen));
      ast::Properties props;
      TW_TRY(props.expressions, parse_property_entries(p));
      list.push_back(Expression::make<Kind::Properties>(std::move(props)));
      continue;
    }
    if (p.check_identifier("DISTRIBUTED") && p.check_next(TokenType::By)) {
      // Only DISTRIBUTED is consumed here, because parse_distributed_by_body matches BY together
      // with HASH or RANDOM.
      p.bump();
      TW_TRY(auto d, parse_distributed_by_body(p));
      if (!d) return p.error_at_current("Expected BY HASH or BY RANDOM after DISTRIBUTED");
      list.push_back(std::move(*d));
      continue;
    }
    if (p.match_identifier("CLUSTERED")) {
      TW_CHECK(expect_token(p, TokenType::By));
      TW_CHECK(expect_token(p, TokenType::LParen));
      // CLUSTERED BY (a) SORTED BY (b) INTO 4 BUCKETS fills expressions, sorted_by and buckets in
      // turn. The last two parts are optional, but INTO requires BUCKETS after its count.
      ast::ClusteredByProperty cb;
      TW_TRY(cb.expressions, parse_argument_list(p));
      TW_CHECK(expect_token(p, TokenType::RParen));
      if (p.match_identifier("SORTED")) {
        TW_CHECK(expect_token(p, TokenType::By));
        TW_CHECK(expect_token(p, TokenType::LParen));
        ast::Tuple t;
        TW_TRY(t.expressions, parse_argument_list(p));
        TW_CHECK(expect_token(p, TokenType::RParen));
        cb.sorted_by = Expression::make<Kind::Tuple>(std::move(t));
      }
      if (p.match(TokenType::Into)) {
        TW_TRY(cb.buckets, stacked_expression(p));
        if (!p.match_identifier("BUCKETS")) return p.error_at_current("Expected BUCKETS after INTO <n>");
      }
      list.push_back(Expression::make<Kind::ClusteredByProperty>(std::move(cb)));
      continue;
    }
    if (p.match_identifier("PARTITIONED")) {
      TW_CHECK(expect_token(p, TokenType::By));
      TW_CHECK(expect_token(p, TokenType::LParen));
      // The items are held in a tuple even when there is only one, so users of the property see a
      // single shape.
      ast::Tuple t;
      while (!p.check(TokenType::RParen)) {
        TW_TRY(Expression item, parse_partitioned_item(p));
        t.expressions.push_back(std::move(item));
        if (!p.match(TokenType::Comma)) break;
      }
      TW_CHECK(expect_token(p, TokenType::RParen));
      list.push_back(this_of<Kind::PartitionedByProperty>(Expression::make<Kind::Tuple>(std::move(t))));
      continue;
    }
    // No clause matched: the comment held back during the loop now goes to the end of the list.
    if (comment) list.push_back(std::move(*comment));
    return list;
  }
}

// ------------------------------------------------------------ Snowflake options

namespace {

// Returns the value as SQL text: either a whole parenthesised run or exactly one token.
Result<std::string> parse_snowflake_option_value(Parser& p) {
  if (p.check(TokenType::LParen)) {
    // Marks the opening parenthesis itself, so the text returned includes both outer parentheses.
    const std::size_t start = p.position;
    std::size_t depth = 0;
    for (;;) {
      // An unclosed value fails rather than being kept as a clause that
      // was never written whole.
      if (p.at_end() || p.check(TokenType::Eof)) {
        TW_TRY(const Token* close, p.expect(TokenType::RParen));
        (void)close;
        break;
      }
      if (p.check(TokenType::LParen)) ++depth;
      // The depth goes down only on a ")". For (A (B)) it runs 1, 2, 1, 0, and the last step marks
      // the closing token. That token is consumed before the loop ends, so it lies inside the
      // range turned into text.
      const bool closing = p.check(TokenType::RParen) && --depth == 0;
      p.bump();
      if (closing) break;
    }
    return tokens_sql(p, start, p.position, true);
  }
  if (p.check(TokenType::String) || p.check(TokenType::Number) || is_name_token(p.peek_type()) ||
      p.check_identifier_like() || p.check_non_reserved()) {
    std::string value = stored_value_text(p, p.peek());
    p.bump();
    return value;
  }
  return p.error_at_current("Expected Snowflake table option value");
}

}  // namespace

Result<TextPairs> parse_snowflake_table_options(Parser& p) {
  static constexpr std::string_view kNames[] = {
      "TARGET_LAG",   "CHANGE_TRACKING", "DATA_RETENTION_TIME_IN_DAYS",
      "CATALOG",      "EXTERNAL_VOLUME", "BASE_LOCATION",
      "REFRESH_MODE", "INITIALIZE",      "LOCATION",
      "PARTITION",    "PARTITION_TYPE",  "FILE_FORMAT",
      "AUTO_REFRESH"};
  // Pairs are kept in written order, with each name in its written case, unlike the MySQL options,
  // which are upper-cased.
  TextPairs pairs;
  for (;;) {
    // WAREHOUSE has a token type of its own, so it is tested apart from the names in the table.
    bool known = p.check(TokenType::Warehouse);
    for (std::string_view n : kNames) known = known || p.check_identifier(n);
    if (!known) return pairs;
    // Lets the option word be given back when neither "=" nor a possible value follows, since it
    // may then begin something else.
    const std::size_t at = p.position;
    std::string name(p.peek_text());
    p.bump();
    if (p.match(TokenType::Eq)) {
      // The value is required after "=".
    } else if (!(is_name_token(p.peek_type()) || p.check_identifier_like() || p.check_non_reserved() ||
                 p.check(TokenType::String) || p.check(TokenType::Number)) ||
               p.at_end()) {
      p.position = at;
      return pairs;
    }
    TW_TRY(std::string value, parse_snowflake_option_value(p));
    pairs.emplace_back(std::move(name), std::move(value));
  }
}

// Returns the policy as text without a leading WITH, whether or not one was written;
// parse_table_key_and_versioning_clauses puts WITH in front. None means that the cursor is back
// where it started, before any WITH.
std::optional<std::string> parse_row_access_policy(Parser& p) {
  const std::size_t at = p.position;
  p.match(TokenType::With);
  if (!p.match_text_seq({"ROW", "ACCESS", "POLICY"})) {
    p.position = at;
    return std::nullopt;
  }
  // Start of the policy's own tokens, after ROW ACCESS POLICY. Those three words are added again
  // as fixed text when the result is built.
  const std::size_t start = p.position;
  std::size_t depth = 0;
  while (!p.at_end() && !p.check(TokenType::Eof)) {
    // Clause words end the policy only outside parentheses, so a column in the ON list may bear
    // one of these names.
    if (depth == 0 &&
        (p.check(TokenType::Semicolon) || p.check(TokenType::Comment) || p.check(TokenType::As) ||
         p.check_identifier("TAG") || p.check_identifier("OPTIONS") || p.check_identifier("BUILD") ||
         p.check_identifier("SECURITY") || p.check_text_seq({"AUTO", "REFRESH"}) ||
         p.check_text_seq({"COPY", "GRANTS"}) || p.check(TokenType::Refresh))) {
      break;
    }
    if (p.check(TokenType::LParen)) ++depth;
    if (p.check(TokenType::RParen)) {
      // The policy ends with its ON column list: what follows is no part of
      // it, and a ")" it never opened belongs to the caller.
      if (depth == 0) break;
      if (--depth == 0) {
        p.bump();
        break;
      }
    }
    p.bump();
  }
  if (depth > 0) {
    // An unclosed column list: the tokens are left for the statement to
    // refuse, never kept as a policy that was not written whole.
    p.position = start;
  }
  // With no tokens kept, the three words alone are returned, without a trailing space.
  if (p.position == start) return std::string("ROW ACCESS POLICY");
  return "ROW ACCESS POLICY " + tokens_sql(p, start, p.position, true);
}

// ------------------------------------------------------------ BigQuery clauses

std::optional<Expression> parse_bigquery_partition_by(Parser& p) {
  // Failure is reported as none with the cursor back here, because the return type has no room for
  // an error. The message of an expression that failed to parse is dropped.
  const std::size_t start = p.position;
  if (p.match(TokenType::PartitionBy)) {
    // PARTITION BY as one token.
  } else if (p.check(TokenType::Partition) && p.check_next(TokenType::By)) {
    p.position += 2;
  } else {
    return std::nullopt;
  }
  ast::PartitionByProperty prop;
  for (;;) {
    // Tested before each item, so the list can end at one of these tokens even after a comma.
    if (p.at_end() || p.check(TokenType::RParen) || p.check(TokenType::Semicolon) ||
        p.check(TokenType::Cluster) || p.check(TokenType::As) || p.check(TokenType::Eof) ||
        p.check_identifier("OPTIONS")) {
      break;
    }
    auto item = stacked_expression(p);
    if (!item.ok()) {
      p.position = start;
      return std::nullopt;
    }
    prop.expressions.push_back(std::move(*item));
    if (!p.match(TokenType::Comma)) break;
  }
  // PARTITION BY with nothing after it is not accepted as a clause, and its words are given back.
  if (prop.expressions.empty()) {
    p.position = start;
    return std::nullopt;
  }
  return Expression::make<Kind::PartitionByProperty>(std::move(prop));
}

std::optional<Expression> parse_bigquery_cluster_by(Parser& p) {
  if (!(p.check(TokenType::Cluster) && p.check_next(TokenType::By))) return std::nullopt;
  const std::size_t start = p.position;
  p.position += 2;
  ast::ClusterByColumnsProperty prop;
  for (;;) {
    // The three accepted token groups are built differently: identifier tokens carry their quoted
    // state over, while Var tokens and non-reserved keywords become names from their text alone.
    if (p.check(TokenType::Identifier) || p.check(TokenType::QuotedIdentifier)) {
      prop.columns.push_back(identifier_from_token(p, p.peek(), p.check(TokenType::QuotedIdentifier)));
    } else if (p.check(TokenType::Var) || p.check_non_reserved()) {
      prop.columns.push_back(make_identifier(std::string(p.peek_text())));
    } else {
      // One token that cannot be a name rejects the whole clause, including the columns already
      // read, and CLUSTER BY is given back.
      p.position = start;
      return std::nullopt;
    }
    p.bump();
    if (!p.match(TokenType::Comma)) break;
  }
  return Expression::make<Kind::ClusterByColumnsProperty>(std::move(prop));
}

Result<std::optional<Expression>> parse_bigquery_options(Parser& p) {
  using R = std::optional<Expression>;
  if (!p.match_identifier("OPTIONS")) return R();
  TW_TRY(std::vector<Expression> items, parse_ternary_list_to_rparen(p));
  // When each item has the form name = value, the result is an OptionsProperty with keyed entries.
  // A single item of another form turns the complete list into a general Properties node.
  ast::OptionsProperty options;
  for (const Expression& item : items) {
    const auto* eq = item.get_if<Kind::Eq>();
    std::optional<ast::Identifier> key;
    if (eq) {
      // The left side may have been parsed as a variable, an identifier or a column, so all three
      // are tried. A column with a table qualifier is not a valid key.
      if (const auto* v = eq->left.get_if<Kind::Var>()) {
        key = make_identifier(v->this_);
      } else if (const auto* id = eq->left.get_if<Kind::Identifier>()) {
        key = *id;
      } else if (const auto* column = eq->left.get_if<Kind::Column>(); column && !column->table) {
        key = column->name;
      }
    }
    if (!key) {
      ast::Properties props;
      // Moving the list out while it is being looped over is sound only because the function
      // returns right after.
      props.expressions = std::move(items);
      return R(Expression::make<Kind::Properties>(std::move(props)));
    }
    ast::OptionEntry entry;
    entry.key = std::move(*key);
    // Copied and not moved, because a later item without a usable key still needs the original
    // list intact.
    entry.value_ = eq->right;
    options.entries.push_back(std::move(entry));
  }
  return R(Expression::make<Kind::OptionsProperty>(std::move(options)));
}

// ------------------------------------------------------------ distribution and keys

Result<std::optional<Expression>> parse_distributed_by_body(Parser& p) {
  using R = std::optional<Expression>;
  // Called after DISTRIBUTED, with BY as the current token. None means that neither BY HASH nor BY
  // RANDOM was found, which both callers in this file turn into an error.
  ast::DistributedByProperty d;
  if (p.match_text_seq({"BY", "HASH"})) {
    d.kind = "HASH";
    // The column list may be left out. Once opened it must be closed, though it may be empty or
    // end in a comma, since a missing name simply ends the loop.
    if (p.match(TokenType::LParen)) {
      for (;;) {
        TW_TRY(auto name, parse_identifier_opt(p));
        if (!name) break;
        d.expressions.push_back(std::move(*name));
        if (!p.match(TokenType::Comma)) break;
      }
      TW_TRY(const Token* close, p.expect(TokenType::RParen));
      (void)close;
    }
  } else if (p.match_text_seq({"BY", "RANDOM"})) {
    d.kind = "RANDOM";
  } else {
    return R();
  }
  if (p.match_text_seq({"BUCKETS"})) {
    if (p.match_text_seq({"AUTO"})) {
      // Automatic bucketing is not the default count: kept as the word.
      d.buckets = var_node("AUTO");
    } else {
      // Apart from AUTO, only a plain number token is accepted as the count, not an expression.
      if (!p.check(TokenType::Number)) return p.error_at_current("Expected a bucket count after BUCKETS");
      d.buckets = parse_number_literal(p);
    }
  }
  TW_TRY(d.order, parse_order_by_clause_opt(p));
  return R(Expression::make<Kind::DistributedByProperty>(std::move(d)));
}

// Reads both parentheses itself. () gives an empty list, and something that is not an identifier
// ends the names and then fails at the check for ")".
Result<std::vector<Expression>> parse_key_column_list(Parser& p) {
  TW_CHECK(expect_token(p, TokenType::LParen));
  std::vector<Expression> names;
  for (;;) {
    TW_TRY(auto name, parse_identifier_opt(p));
    if (!name) break;
    names.push_back(std::move(*name));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(expect_token(p, TokenType::RParen));
  return names;
}

Result<std::vector<Expression>> parse_table_key_and_versioning_clauses(Parser& p) {
  // Clauses are read in one fixed order, each group under its own dialect feature, and system
  // versioning is tried for every dialect.
  std::vector<Expression> out;
  if (p.features().target_lag_and_row_access_policy) {
    if (auto policy = parse_row_access_policy(p)) out.push_back(raw_node("WITH " + *policy));
  }
  if (p.features().properties_and_partition_forms) {
    // A table has at most one of the two key forms here, since the second is tried only when the
    // first is absent.
    if (p.match_text_seq({"UNIQUE", "KEY"})) {
      ast::UniqueKeyProperty keys;
      TW_TRY(keys.expressions, parse_key_column_list(p));
      out.push_back(Expression::make<Kind::UniqueKeyProperty>(std::move(keys)));
    } else if (p.match_text_seq({"DUPLICATE", "KEY"})) {
      ast::DuplicateKeyProperty keys;
      TW_TRY(keys.expressions, parse_key_column_list(p));
      out.push_back(Expression::make<Kind::DuplicateKeyProperty>(std::move(keys)));
    }
    if (p.match_identifier("DISTRIBUTED")) {
      TW_TRY(auto d, parse_distributed_by_body(p));
      if (!d) return p.error_at_current("Expected BY HASH or BY RANDOM after DISTRIBUTED");
      out.push_back(std::move(*d));
    }
    if (p.match_identifier("PROPERTIES")) {
      ast::Properties props;
      TW_TRY(props.expressions, parse_ternary_list_to_rparen(p));
      // PROPERTIES () is accepted but adds no node.
      if (!props.expressions.empty()) out.push_back(Expression::make<Kind::Properties>(std::move(props)));
    }
  }
  // WITH ( can open other clauses as well, so three tokens are checked before any is consumed. If
  // the third is not SYSTEM_VERSIONING, the clauses read so far are returned and WITH is
  // untouched.
  if (!(p.check(TokenType::With) && p.check_next(TokenType::LParen) && p.token_at_offset(2) &&
        (p.peek_type_at(2) == TokenType::Identifier || p.peek_type_at(2) == TokenType::Var) &&
        word_equal(p.token_at_offset(2)->text(), "SYSTEM_VERSIONING"))) {
    return out;
  }
  p.position += 3;
  TW_CHECK(expect_token(p, TokenType::Eq));
  ast::WithSystemVersioningProperty v;
  // with_ is set for both ON and OFF, while on is set only for ON. OFF is therefore represented by
  // on being absent.
  v.with_ = boolean_node(true);
  if (p.match(TokenType::On)) {
    v.on = boolean_node(true);
    if (p.match(TokenType::LParen)) {
      // The two settings may come in either order, with or without a comma between them. Any other
      // word is an error, so no setting is lost unnoticed.
      while (!p.at_end() && !p.check(TokenType::RParen) && !p.check(TokenType::Eof)) {
        if (p.match_identifier("HISTORY_TABLE")) {
          TW_CHECK(expect_token(p, TokenType::Eq));
          TW_TRY(ast::TableRef history, parse_table_ref(p));
          v.this_ = Expression::make<Kind::Table>(std::move(history));
        } else if (p.match_identifier("DATA_CONSISTENCY_CHECK")) {
          TW_CHECK(expect_token(p, TokenType::Eq));
          TW_TRY(std::string check, expect_identifier_name(p));
          v.data_consistency = identifier_node(make_identifier(std::move(check)));
        } else {
          return p.error_at_current("Expected HISTORY_TABLE or DATA_CONSISTENCY_CHECK in SYSTEM_VERSIONING");
        }
        p.match(TokenType::Comma);
      }
      TW_CHECK(expect_token(p, TokenType::RParen));
    }
  } else if (!p.match_identifier("OFF")) {
    return p.error_at_current("Expected ON or OFF after SYSTEM_VERSIONING=");
  }
  // Closes the parenthesis opened after WITH; the one around the ON settings was closed above.
  TW_CHECK(expect_token(p, TokenType::RParen));
  out.push_back(Expression::make<Kind::WithSystemVersioningProperty>(std::move(v)));
  return out;
}

// ------------------------------------------------------------ ClickHouse clauses

namespace {

// One TTL rule: an operand, or, when no operand reads, its tokens as text
// up to the next action word, "," or the end of the clause.
Result<std::optional<Expression>> parse_ttl_rule(Parser& p) {
  using R = std::optional<Expression>;
  const std::size_t start = p.position;
  // The operand is tried first because it gives a real node. Reading the rule as text is the
  // fallback for what the expression parser does not accept.
  auto operand = parse_comparison_operand(p);
  if (operand.ok() && *operand) return R(std::move(**operand));
  // A failure recorded in the guard state is passed up. Falling back to text at this point would
  // hide it.
  if (!operand.ok() && p.guard_state->has_failure()) return std::move(operand).error();
  p.position = start;
  // Commas and action words end the rule only outside parentheses, so toDate(a, b) is kept in one
  // piece. A ")" that was not opened here ends the rule as well.
  std::size_t depth = 0;
  while (!p.at_end() && !p.check(TokenType::Eof)) {
    if (p.check(TokenType::RParen)) {
      if (depth == 0) break;
      --depth;
    } else if (p.check(TokenType::LParen)) {
      ++depth;
    } else if (depth == 0) {
      const std::string_view t = p.peek_text();
      if (p.check(TokenType::Comma) || word_equal(t, "delete") || word_equal(t, "recompress") ||
          word_equal(t, "to") || word_equal(t, "where") || word_equal(t, "group") || word_equal(t, "set")) {
        break;
      }
    }
    p.bump();
  }
  // No tokens gathered means there is no rule, which ends the list in parse_ttl_clause.
  if (p.position == start) return R();
  return R(var_node(tokens_sql(p, start, p.position, true)));
}

Result<Expression> parse_ttl_clause(Parser& p) {
  // The clause is a list of rules, each with an optional action, followed by WHERE, GROUP BY and
  // SET for the clause as a whole.
  ast::MergeTreeTTL ttl;
  for (;;) {
    TW_TRY(auto rule, parse_ttl_rule(p));
    if (!rule) break;
    ast::MergeTreeTTLAction action;
    action.this_ = std::move(*rule);
    // Stays true only when an action word was read. In TTL d DELETE, e the first rule becomes an
    // action node and the second remains the plain expression e.
    bool with_action = true;
    if (p.match_text_seq({"DELETE"})) {
      action.delete_ = boolean_node(true);
    } else if (p.match_text_seq({"RECOMPRESS"})) {
      // CODEC(...) has its arguments read here and is built as a function call. Any other codec is
      // read as an ordinary operand.
      if (p.match_identifier("CODEC")) {
        TW_CHECK(expect_token(p, TokenType::LParen));
        std::vector<Expression> args;
        while (!p.check(TokenType::RParen)) {
          TW_TRY(Expression a, stacked_expression(p));
          args.push_back(std::move(a));
          if (!p.match(TokenType::Comma)) break;
        }
        TW_CHECK(expect_token(p, TokenType::RParen));
        action.recompress = make_function_expression("CODEC", std::move(args));
      } else {
        TW_TRY(auto codec, parse_comparison_operand(p));
        action.recompress = std::move(codec);
      }
    } else if (p.match_text_seq({"TO", "DISK"})) {
      action.to_disk = parse_string_literal_opt(p);
    } else if (p.match_text_seq({"TO", "VOLUME"})) {
      action.to_volume = parse_string_literal_opt(p);
    } else {
      with_action = false;
    }
    if (with_action) {
      ttl.expressions.push_back(Expression::make<Kind::MergeTreeTTLAction>(std::move(action)));
    } else {
      ttl.expressions.push_back(std::move(action.this_));
    }
    if (!p.match(TokenType::Comma)) break;
  }
  // Stored on the clause and not on the last action, since it is read after the list of rules has
  // ended.
  if (p.match(TokenType::Where)) {
    ast::Where where;
    TW_TRY(where.this_, stacked_expression(p));
    ttl.where_ = Expression::make<Kind::Where>(std::move(where));
  }
  if (p.match(TokenType::Group)) {
    TW_CHECK(expect_token(p, TokenType::By));
    ast::Group group;
    for (;;) {
      TW_TRY(Expression key, stacked_expression(p));
      group.expressions.push_back(std::move(key));
      if (!p.match(TokenType::Comma)) break;
    }
    ttl.group = Expression::make<Kind::Group>(std::move(group));
    // SET is looked for only after a GROUP BY. Its assignments are held in a tuple even when there
    // is just one.
    if (p.match(TokenType::Set)) {
      ast::Tuple aggregates;
      for (;;) {
        TW_TRY(Expression assignment, stacked_expression(p));
        aggregates.expressions.push_back(std::move(assignment));
        if (!p.match(TokenType::Comma)) break;
      }
      ttl.aggregates = Expression::make<Kind::Tuple>(std::move(aggregates));
    }
  }
  return Expression::make<Kind::MergeTreeTTL>(std::move(ttl));
}

// A primary expression, or else a variable or parameter.
Result<std::optional<Expression>> primary_or_variable(Parser& p) {
  using R = std::optional<Expression>;
  // The failed primary may have moved the cursor, so the position is put back before the variable
  // reading is tried.
  const std::size_t at = p.position;
  auto primary = guarded_primary(p);
  if (primary.ok()) return R(std::move(*primary));
  // As in parse_ttl_rule, a failure recorded in the guard state is returned and not covered by a
  // second attempt.
  if (p.guard_state->has_failure()) return std::move(primary).error();
  p.position = at;
  return R(parse_var_or_parameter_opt(p));
}

// One bound of LIFETIME / RANGE: a signed number, a name, or a primary.
Result<std::optional<Expression>> range_value(Parser& p) {
  using R = std::optional<Expression>;
  if (p.check(TokenType::Dash) && p.check_next(TokenType::Number)) {
    // The sign and the digits are two tokens but are stored as one literal, so -5 becomes the
    // number "-5" and not a negation.
    std::string text = "-" + std::string(p.token_at_offset(1)->text());
    p.position += 2;
    return R(make_number_literal(std::move(text)));
  }
  // Identifiers are tried before primaries, so a bare word is stored as a name.
  TW_TRY(auto id, parse_identifier_opt(p));
  if (id) return id;
  return primary_or_variable(p);
}

// SOURCE(kind(name value ...)) / LAYOUT(kind()) after the clause word; none
// when no "(" follows.
Result<std::optional<Expression>> parse_dictionary_property(Parser& p, std::string word) {
  using R = std::optional<Expression>;
  if (!p.match(TokenType::LParen)) return R();
  // Once the parenthesis is open a kind is required, and a token with empty text does not count as
  // one.
  if (!(is_name_token(p.peek_type()) || p.check_non_reserved()) || p.peek_text().empty()) {
    return p.error_at_current("Expected dictionary property kind");
  }
  ast::DictProperty dict;
  dict.this_ = identifier_node(make_identifier(std::move(word)));
  dict.kind = std::string(p.peek_text());
  p.bump();
  // The inner list is optional: LAYOUT(FLAT) and LAYOUT(FLAT()) both leave dict.settings unset.
  if (p.match(TokenType::LParen)) {
    ast::Tuple settings;
    for (;;) {
      if (p.check(TokenType::RParen)) break;
      TW_TRY(auto name, parse_identifier_opt(p));
      if (!name) {
        // Setting names are taken generously: first an identifier, then a keyword, and finally the
        // text of any token other than ")" or ",".
        if (p.check_identifier_like() || p.check_non_reserved()) {
          name = identifier_node(make_identifier(std::string(p.peek_text())));
          p.bump();
        } else if (!p.check(TokenType::RParen) && !p.check(TokenType::Comma)) {
          TW_TRY(std::string text, p.next_token_text());
          name = identifier_node(make_identifier(std::move(text)));
        }
      }
      std::optional<Expression> value;
      if (name && name->is(Kind::Identifier) && word_equal(name->get<Kind::Identifier>().name, "structure")) {
        // The structure list is kept as text, its strings re-quoted.
        std::string text;
        // The loop ends on the ")" that closes the list's own "(". A space is added before each
        // ordinary token except after "(", so (id F(n)) is rebuilt as written: "(id", " F", "(n",
        // ")", ")".
        std::size_t depth = 0;
        while (!p.at_end() && !p.check(TokenType::Eof)) {
          const Token& t = p.peek();
          p.bump();
          if (t.token_type == TokenType::LParen) {
            text.push_back('(');
            ++depth;
          } else if (t.token_type == TokenType::RParen) {
            if (depth > 0) --depth;
            text.push_back(')');
            if (depth == 0) break;
          } else {
            if (!text.empty() && text.back() != '(') text.push_back(' ');
            append_token_sql(p, text, t);
          }
        }
        value = var_node(std::move(text));
      } else if (!p.check(TokenType::RParen) && !p.check(TokenType::Comma)) {
        // A string stays a string: the value is a primary, never a name.
        TW_TRY(value, primary_or_variable(p));
      }
      // Neither a name nor a value means nothing more can be read, and the check for ")" below
      // decides whether that is an error.
      if (!name && !value) break;
      if (name && !value) {
        // A setting without its value would vanish from the clause.
        return p.error_at_current_owned("Expected a value for dictionary setting " +
                                        name->get<Kind::Identifier>().name);
      }
      if (name && value) {
        // Each setting becomes a tuple of two, the name first and the value second.
        ast::Tuple pair;
        pair.expressions.push_back(std::move(*name));
        pair.expressions.push_back(std::move(*value));
        settings.expressions.push_back(Expression::make<Kind::Tuple>(std::move(pair)));
      }
      // Commas between settings are optional, so the usual form port 9000 host 'h' and a
      // comma-separated list both read.
      p.match(TokenType::Comma);
      if (p.check(TokenType::RParen) || p.at_end() || p.check(TokenType::Eof)) break;
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    if (!settings.expressions.empty()) dict.settings = Expression::make<Kind::Tuple>(std::move(settings));
  }
  TW_CHECK(expect_token(p, TokenType::RParen));
  return R(Expression::make<Kind::DictProperty>(std::move(dict)));
}

Result<Expression> parse_dictionary_range(Parser& p, std::string word) {
  TW_CHECK(expect_token(p, TokenType::LParen));
  ast::DictRange r;
  r.this_ = var_node(std::move(word));
  // MIN a MAX b gives both bounds. A single value is the upper bound with zero as the lower, so
  // LIFETIME(300) is stored as min 0 and max 300.
  if (word_equal(p.peek_text(), "MIN") && !p.at_end()) {
    p.bump();
    TW_TRY(r.min, range_value(p));
    // The word MAX may be missing; the second value is read either way.
    if (word_equal(p.peek_text(), "MAX") && !p.at_end()) p.bump();
    TW_TRY(r.max, range_value(p));
  } else {
    TW_TRY(r.max, range_value(p));
    r.min = make_number_literal("0");
  }
  TW_CHECK(expect_token(p, TokenType::RParen));
  return Expression::make<Kind::DictRange>(std::move(r));
}

}  // namespace

namespace {

// The ClickHouse sorting key ORDER BY ( ... ), at the "(": () is an empty
// tuple, one item a parenthesized item, more items a tuple. An item may
// carry ASC / DESC, NULLS and WITH FILL; an item without them stays its
// plain expression.
Result<Expression> parse_sorting_key_tuple(Parser& p) {
  TW_CHECK(expect_token(p, TokenType::LParen));
  ast::Tuple items;
  if (!p.match(TokenType::RParen)) {
    for (;;) {
      TW_TRY(std::optional<ast::Ordered> ordered, parse_ordered_with_fill_opt(p));
      if (!ordered) {
        // An item that is not read as an ordered one must still be an expression, so unreadable
        // input fails here instead of ending the key.
        TW_TRY(Expression plain, stacked_expression(p));
        items.expressions.push_back(std::move(plain));
      } else if (!ordered->desc && !ordered->explicit_asc && !ordered->nulls_first && !ordered->with_fill) {
        items.expressions.push_back(std::move(ordered->this_));
      } else {
        items.expressions.push_back(Expression::make<Kind::Ordered>(std::move(*ordered)));
      }
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
  }
  // Keeps (a) distinct from a tuple of one, while () and (a, b) become tuples of zero and two
  // items.
  if (items.expressions.size() == 1) {
    ast::Paren paren;
    paren.this_ = std::move(items.expressions[0]);
    return Expression::make<Kind::Paren>(std::move(paren));
  }
  return Expression::make<Kind::Tuple>(std::move(items));
}

}  // namespace

// Appends to the caller's list in written order. Clauses may come in any order and may repeat, and
// the first token that opens none ends the loop without an error. After a failure the clauses
// already added stay in the list.
Status parse_clickhouse_table_clauses(Parser& p, std::vector<Expression>& properties) {
  for (;;) {
    if (p.match_identifier("ENGINE")) {
      p.match(TokenType::Eq);
      if (p.at_end() || p.check(TokenType::Eof))
        return p.error_at_current("Expected engine name after ENGINE");
      // The engine name is taken from whatever token is current, keyword or not. Its text and
      // quoted state are copied before the cursor moves.
      const Token& name_token = p.peek();
      ast::Identifier name = make_identifier(std::string(name_token.text()));
      name.quoted = name_token.token_type == TokenType::QuotedIdentifier;
      p.bump();
      Expression engine = identifier_node(std::move(name));
      // The parentheses are significant: ENGINE = Memory is stored as a name, while Memory()
      // becomes a call without arguments.
      if (p.match(TokenType::LParen)) {
        ast::Anonymous call;
        call.this_ = std::move(engine);
        if (!p.check(TokenType::RParen)) {
          TW_TRY(call.expressions, parse_argument_list(p));
        }
        TW_CHECK(expect_token(p, TokenType::RParen));
        engine = Expression::make<Kind::Anonymous>(std::move(call));
      }
      properties.push_back(this_of<Kind::EngineProperty>(std::move(engine)));
      continue;
    }
    if (p.match(TokenType::PrimaryKey)) {
      p.match(TokenType::Key);
      // A parenthesised key goes to the reader used for primary key constraints. The code after
      // this block handles a key written without parentheses.
      if (p.check(TokenType::LParen)) {
        TW_TRY(auto pk, parse_primary_key_constraint(p, false, true));
        if (pk) properties.push_back(std::move(*pk));
        continue;
      }
      auto first = parse_not(p);
      if (!first.ok()) {
        // A failure in the guard state keeps its own error. Other failures are replaced by one
        // message that names the clause, here and after parse_and.
        if (p.guard_state->has_failure()) return std::move(first).error();
        return p.error_at_current("Expected expression after PRIMARY KEY");
      }
      auto key = parse_and(p, std::move(*first));
      if (!key.ok()) {
        if (p.guard_state->has_failure()) return std::move(key).error();
        return p.error_at_current("Expected expression after PRIMARY KEY");
      }
      ast::PrimaryKey pk;
      pk.expressions.push_back(std::move(*key));
      // Further keys are simple values; a comma with no value after it is
      // an error rather than a key silently ended there.
      while (p.match(TokenType::Comma)) {
        TW_TRY(std::optional<Expression> more, parse_literal_value(p));
        if (!more) return p.error_at_current("Expected expression after PRIMARY KEY");
        pk.expressions.push_back(std::move(*more));
      }
      properties.push_back(Expression::make<Kind::PrimaryKey>(std::move(pk)));
      continue;
    }
    if (p.match(TokenType::Partition)) {
      TW_CHECK(expect_token(p, TokenType::By));
      // PARTITION BY directly followed by ORDER BY has no expression. Testing for it here reports
      // the missing expression before the expression parser sees ORDER.
      if (p.check(TokenType::Order) && p.check_next(TokenType::By)) {
        return p.error_at_current("Expected expression after PARTITION BY");
      }
      TW_TRY(auto e, parse_ternary(p));
      if (!e) return p.error_at_current("Expected expression after PARTITION BY");
      properties.push_back(this_of<Kind::PartitionedByProperty>(std::move(*e)));
      continue;
    }
    if (p.match(TokenType::Comment)) {
      // A string token is taken directly as the comment; anything else is read as an expression
      // and stored in the same property.
      if (p.check(TokenType::String)) {
        TW_TRY(std::string text, p.expect_string());
        properties.push_back(this_of<Kind::SchemaCommentProperty>(make_string_literal(std::move(text))));
      } else {
        TW_TRY(Expression e, stacked_expression(p));
        properties.push_back(this_of<Kind::SchemaCommentProperty>(std::move(e)));
      }
      continue;
    }
    if (p.match(TokenType::Settings)) {
      // Each setting is a whole expression such as a = 1, and all of them go into one property.
      ast::SettingsProperty s;
      for (;;) {
        TW_TRY(Expression e, stacked_expression(p));
        s.expressions.push_back(std::move(e));
        if (!p.match(TokenType::Comma)) break;
      }
      properties.push_back(Expression::make<Kind::SettingsProperty>(std::move(s)));
      continue;
    }
    if (p.match(TokenType::Sample)) {
      p.match(TokenType::By);
      TW_TRY(Expression e, stacked_expression(p));
      properties.push_back(this_of<Kind::SampleProperty>(std::move(e)));
      continue;
    }
    if (p.match(TokenType::Order)) {
      TW_CHECK(expect_token(p, TokenType::By));
      // This dialect's sorting key may be a parenthesised tuple. It is wrapped as a single ordered
      // item without a direction, so the result is an OrderBy node like the one from the general
      // reader.
      if (p.features().engine_codec_and_projection_ddl && p.check(TokenType::LParen)) {
        TW_TRY(Expression key, parse_sorting_key_tuple(p));
        ast::Ordered ordered;
        ordered.this_ = std::move(key);
        ast::OrderBy order;
        order.expressions.push_back(std::move(ordered));
        properties.push_back(Expression::make<Kind::OrderBy>(std::move(order)));
        continue;
      }
      TW_TRY(auto order, [&p]() -> Result<std::optional<Expression>> {
        // Reuse the ORDER BY reader from the BY on: it is entered at ORDER.
        p.position -= 2;
        return parse_order_by_clause_opt(p);
      }());
      // ORDER BY was certainly present at this point, so no result from the reader is an error and
      // not an absent clause.
      if (!order) return p.error_at_current("Expected expression after ORDER BY");
      properties.push_back(std::move(*order));
      continue;
    }
    if (p.match_text_seq({"SQL", "SECURITY"})) {
      TW_TRY(ast::Identifier mode, expect_identifier_or_keyword(p));
      properties.push_back(this_of<Kind::SqlSecurityProperty>(identifier_node(std::move(mode))));
      continue;
    }
    if (p.match_identifier("TTL")) {
      TW_TRY(Expression ttl, parse_ttl_clause(p));
      properties.push_back(std::move(ttl));
      continue;
    }
    if (p.check_identifier("SOURCE") || p.check_identifier("LAYOUT")) {
      // The upper-cased word becomes the property's name, which is how SOURCE and LAYOUT differ
      // after sharing one reader.
      std::string word = ascii_upper(p.peek_text());
      p.bump();
      TW_TRY(auto dict, parse_dictionary_property(p, std::move(word)));
      if (dict) properties.push_back(std::move(*dict));
      continue;
    }
    if (p.match_identifier("LIFETIME")) {
      TW_TRY(Expression r, parse_dictionary_range(p, "LIFETIME"));
      properties.push_back(std::move(r));
      continue;
    }
    // The word may arrive as an identifier or as the Range keyword token, so both are tried.
    if (p.match_identifier("RANGE") || p.match(TokenType::Range)) {
      TW_TRY(Expression r, parse_dictionary_range(p, "RANGE"));
      properties.push_back(std::move(r));
      continue;
    }
    return {};
  }
}

// ------------------------------------------------------------ PARTITION BY

namespace {

Result<Expression> parenthesized_expression(Parser& p) {
  TW_CHECK(expect_token(p, TokenType::LParen));
  TW_TRY(Expression e, stacked_expression(p));
  TW_CHECK(expect_token(p, TokenType::RParen));
  return e;
}

// Reads both parentheses, and () gives no values. MAXVALUE is a keyword and becomes a variable
// node, so (10, MAXVALUE) holds a literal and a variable.
Result<std::vector<Expression>> partition_value_list(Parser& p) {
  TW_CHECK(expect_token(p, TokenType::LParen));
  std::vector<Expression> values;
  if (p.match(TokenType::RParen)) return values;
  for (;;) {
    if (p.match(TokenType::Maxvalue)) {
      values.push_back(var_node("MAXVALUE"));
    } else {
      TW_TRY(Expression e, stacked_expression(p));
      values.push_back(std::move(e));
    }
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(expect_token(p, TokenType::RParen));
  return values;
}

// A partition without a name gets a Null node, so this_ is filled in either case.
Result<Expression> partition_name(Parser& p) {
  TW_TRY(auto name, parse_identifier_opt(p));
  return name ? std::move(*name) : Expression::make<Kind::Null>();
}

// Wraps one definition, so that list and range partitions both sit in a Partition node inside the
// tuple of definitions.
Expression make_partition(Expression inner) {
  ast::Partition part;
  part.expressions.push_back(std::move(inner));
  return Expression::make<Kind::Partition>(std::move(part));
}

// The unit word of a dynamic partition interval; an unknown word is an
// error, never silently another unit.
std::optional<ast::IntervalUnit> interval_unit_of(std::string_view word) {
  std::string w = ascii_upper(word);
  // Removes one plural S after upper-casing, so days becomes DAYS and then DAY. The emptiness
  // check is needed because back() on an empty string is undefined.
  if (!w.empty() && w.back() == 'S') w.pop_back();
  if (w == "YEAR") return ast::IntervalUnit::Year;
  if (w == "QUARTER") return ast::IntervalUnit::Quarter;
  if (w == "MONTH") return ast::IntervalUnit::Month;
  if (w == "WEEK") return ast::IntervalUnit::Week;
  if (w == "DAY") return ast::IntervalUnit::Day;
  if (w == "HOUR") return ast::IntervalUnit::Hour;
  if (w == "MINUTE") return ast::IntervalUnit::Minute;
  if (w == "SECOND") return ast::IntervalUnit::Second;
  return std::nullopt;
}

}  // namespace

Result<Expression> parse_partition_by_list_or_range(Parser& p, std::string_view kind) {
  // Left unset when there are no keys, including for an empty (), so no empty tuple is stored.
  std::optional<Expression> keys;
  if (p.match(TokenType::LParen)) {
    std::vector<Expression> items;
    if (!p.check(TokenType::RParen)) {
      TW_TRY(items, parse_argument_list(p));
    }
    p.match(TokenType::RParen);
    if (!items.empty()) {
      ast::Tuple t;
      t.expressions = std::move(items);
      keys = Expression::make<Kind::Tuple>(std::move(t));
    }
  }
  std::optional<Expression> definitions;
  // Any kind other than LIST is treated as a range. The comparison is exact, so kind must arrive
  // in upper case, as parse_partition_by_clause passes it.
  const bool list = kind == "LIST";
  // For a range, the first token after the parenthesis selects the form: FROM for a generated
  // span, START for a list of spans, PARTITION for named partitions. Otherwise the parentheses
  // must be empty.
  if (p.match(TokenType::LParen)) {
    if (list) {
      ast::Tuple parts;
      while (p.match(TokenType::Partition)) {
        ast::PartitionList pl;
        TW_TRY(pl.this_, partition_name(p));
        // VALUES IN is tried first. Where the dialect allows the short form, VALUES alone is
        // consumed before the value list.
        if (!p.match_text_seq({"VALUES", "IN"}) && p.features().list_values_without_in) {
          p.match_text_seq({"VALUES"});
        }
        TW_TRY(pl.expressions, partition_value_list(p));
        parts.expressions.push_back(make_partition(Expression::make<Kind::PartitionList>(std::move(pl))));
        if (!p.match(TokenType::Comma)) break;
      }
      TW_CHECK(expect_token(p, TokenType::RParen));
      definitions = Expression::make<Kind::Tuple>(std::move(parts));
    } else if (p.match(TokenType::From)) {
      // Reads FROM (a) TO (b) INTERVAL n unit as one definition. The interval is optional, and so
      // is its unit.
      ast::PartitionByRangePropertyDynamic d;
      TW_TRY(d.start, parenthesized_expression(p));
      TW_CHECK(expect_token(p, TokenType::To));
      TW_TRY(d.end, parenthesized_expression(p));
      if (p.match(TokenType::Interval)) {
        ast::Interval every;
        TW_TRY(every.this_, stacked_expression(p));
        if (!p.at_end() && is_name_or_like(p)) {
          const std::string_view word = p.peek_text();
          auto unit = interval_unit_of(word);
          if (!unit) return p.error_at_current_owned("Unsupported interval unit: " + std::string(word));
          ast::IntervalUnitSpec::Simple simple;
          simple.unit = *unit;
          // The unit is stored in the singular, so the written plural is remembered here: 1 DAY
          // and 7 DAYS share the unit Day but differ in this flag.
          simple.use_plural = !word.empty() && (word.back() == 'S' || word.back() == 's');
          every.unit = ast::IntervalUnitSpec(std::move(simple));
          p.bump();
        }
        d.every = Expression::make<Kind::Interval>(std::move(every));
      }
      TW_CHECK(expect_token(p, TokenType::RParen));
      definitions = Expression::make<Kind::PartitionByRangePropertyDynamic>(std::move(d));
    } else if (p.check(TokenType::Start)) {
      ast::Tuple rules;
      // Each START (a) END (b) with an optional EVERY (c) adds one rule to the tuple. Commas
      // between the rules are optional.
      while (p.match(TokenType::Start)) {
        ast::PartitionByRangePropertyDynamic d;
        // Separates this form from FROM ... TO, which fills the same record and leaves the flag at
        // its default.
        d.use_start_end = true;
        TW_TRY(d.start, parenthesized_expression(p));
        TW_CHECK(expect_token(p, TokenType::End));
        TW_TRY(d.end, parenthesized_expression(p));
        if (p.match_identifier("EVERY")) {
          TW_TRY(d.every, parenthesized_expression(p));
        }
        rules.expressions.push_back(Expression::make<Kind::PartitionByRangePropertyDynamic>(std::move(d)));
        p.match(TokenType::Comma);
      }
      TW_CHECK(expect_token(p, TokenType::RParen));
      definitions = Expression::make<Kind::Tuple>(std::move(rules));
    } else if (p.check(TokenType::Partition)) {
      ast::Tuple parts;
      while (p.match(TokenType::Partition)) {
        ast::PartitionRange pr;
        TW_TRY(pr.this_, partition_name(p));
        p.match_text_seq({"VALUES"});
        // An upper bound written as LESS THAN MAXVALUE, without parentheses, is stored as an
        // identifier. Inside a parenthesised list the same word becomes a variable node.
        if (p.match_text_seq({"LESS", "THAN"})) {
          if (p.match(TokenType::Maxvalue)) {
            pr.expressions.push_back(identifier_node(make_identifier("MAXVALUE")));
          } else {
            TW_TRY(pr.expressions, partition_value_list(p));
          }
        } else if (p.match(TokenType::LBracket)) {
          // A fixed range lists its bounds, each a parenthesised value list kept as its own tuple:
          // [(1), (5)) gives two tuples.
          for (;;) {
            TW_TRY(std::vector<Expression> bound, partition_value_list(p));
            ast::Tuple t;
            t.expressions = std::move(bound);
            pr.expressions.push_back(Expression::make<Kind::Tuple>(std::move(t)));
            if (!p.match(TokenType::Comma)) break;
          }
          // The range is half-open, so it starts with "[" but ends with ")". A "]" is refused.
          TW_CHECK(expect_token(p, TokenType::RParen));
        }
        parts.expressions.push_back(make_partition(Expression::make<Kind::PartitionRange>(std::move(pr))));
        if (!p.match(TokenType::Comma)) break;
      }
      TW_CHECK(expect_token(p, TokenType::RParen));
      definitions = Expression::make<Kind::Tuple>(std::move(parts));
    } else {
      // Empty parentheses are accepted and leave the definitions unset.
      TW_CHECK(expect_token(p, TokenType::RParen));
    }
  }
  if (list) {
    ast::PartitionByListProperty l;
    l.partition_expressions = std::move(keys);
    l.create_expressions = std::move(definitions);
    return Expression::make<Kind::PartitionByListProperty>(std::move(l));
  }
  ast::PartitionByRangeProperty r;
  r.partition_expressions = std::move(keys);
  r.create_expressions = std::move(definitions);
  return Expression::make<Kind::PartitionByRangeProperty>(std::move(r));
}

// Called after PARTITION BY. LIST and RANGE become structured nodes in dialects that define
// partitions that way; the remaining forms are rebuilt from their tokens into a raw text node.
Result<Expression> parse_partition_by_clause(Parser& p) {
  std::optional<std::string> strategy;
  // Any unquoted name directly before "(" is taken as the strategy and upper-cased. Only the word
  // is consumed, and the "(" is left for the branches below.
  if ((p.check(TokenType::Identifier) || p.check(TokenType::Var)) && p.check_next(TokenType::LParen)) {
    strategy = ascii_upper(p.peek_text());
    p.bump();
  } else if (p.match(TokenType::List)) {
    strategy = "LIST";
  } else if (p.match(TokenType::Range)) {
    strategy = "RANGE";
  }
  const bool list_or_range = strategy && (*strategy == "LIST" || *strategy == "RANGE");
  // Without one of these features, LIST and RANGE go on to the text form below like any other
  // strategy.
  if (list_or_range && (p.features().partition_definitions || p.features().properties_and_partition_forms)) {
    return parse_partition_by_list_or_range(p, *strategy);
  }
  std::string sql = "PARTITION BY ";
  if (strategy) {
    sql += *strategy;
    // HASH and KEY take a single parenthesised run, so they are kept out of the form that allows a
    // comma-separated sequence.
    if (p.features().properties_and_partition_forms && *strategy != "HASH" && *strategy != "KEY") {
      // Strategy-list form: name (run), name (run), ...
      if (p.match(TokenType::LParen)) TW_CHECK(capture_parenthesized(p, sql, false));
      while (p.match(TokenType::Comma)) {
        sql += ", ";
        TW_TRY(const Token* t, p.advance());
        append_token_sql(p, sql, *t);
        if (p.match(TokenType::LParen)) TW_CHECK(capture_parenthesized(p, sql, false));
      }
    } else if (p.match(TokenType::LParen)) {
      TW_CHECK(capture_parenthesized(p, sql, true));
    }
    return raw_node(std::move(sql));
  }
  if (p.match(TokenType::LParen)) {
    TW_CHECK(capture_parenthesized(p, sql, true));
    return raw_node(std::move(sql));
  }
  // Tells whether an item has been read: it controls the separator and, after the loop, the error
  // for an empty clause.
  bool first = true;
  // These tokens begin the next clause or close the surrounding statement, so they end the list
  // unread.
  while (!p.at_end() && !p.check(TokenType::RParen) && !p.check(TokenType::Semicolon) &&
         !p.check(TokenType::Cluster) && !p.check(TokenType::As) && !p.check(TokenType::Eof) &&
         !p.check_identifier("OPTIONS")) {
    if (!first) sql += ", ";
    first = false;
    // An item is one token plus any parenthesised run directly after it, so an item such as a + b
    // stops after a, since no comma follows.
    TW_TRY(const Token* item, p.advance());
    append_token_sql(p, sql, *item);
    if (p.match(TokenType::LParen)) TW_CHECK(capture_parenthesized(p, sql, true));
    if (!p.match(TokenType::Comma)) break;
  }
  if (first) return p.error_at_current("Expected expression after PARTITION BY");
  return raw_node(std::move(sql));
}

}  // namespace tarnwick
