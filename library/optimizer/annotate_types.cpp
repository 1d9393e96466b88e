/*
 * Infers types bottom-up over an expression tree: a node's children are typed first, then the node
 * itself from what they hold. Each query level builds its own scope, with the CTEs of its WITH
 * over the given schema and the FROM sources over those, then types its clauses and hands its
 * output columns up for the enclosing level to register. Results go onto the nodes as inferred
 * types and into a memo keyed by node address, so nodes must stay where they are during a run. The
 * entry points at the end start a run on a growable stack and provide a memo when the caller has
 * none.
 */
#include "optimizer/annotate_types.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "binding/dml_select.h"
#include "binding/name_case.h"
#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "optimizer/annotation_schemas.h"
#include "optimizer/features.h"
#include "optimizer/field_children.h"
#include "optimizer/inferred_types.h"
#include "optimizer/set_operation_types.h"
#include "scope/query_nodes.h"
#include "stack.h"
#include "text.h"
#include "tree/iter.h"
#include "tree/operator_kinds.h"

namespace tarnwick {
namespace {

using D = DialectType;
using DT = ast::DataType;
using Columns = std::vector<TypedColumn>;

// ------------------------------------------------------- children to annotate

// Which children of a node are annotated before the node itself: all of
// them, or only the operands of its value, so that aggregate filters and
// orderings, window specifications and cast formats keep their slots.
enum class ChildRule : std::uint8_t {
  // Must stay the first enumerator: the rule table is value-initialized, so a kind that no rule
  // names falls back to this one.
  All,
  None,
  This,
  Operands,         // left and right, or this and expression
  Arguments,        // a call's args
  Expressions,      // the expression list
  ThisExpressions,  // this and the expression list
  CaseParts,        // operand, WHEN conditions and results, ELSE
  IfParts,          // condition, true and false values; this and condition; this and both values
  TrimParts,        // this and the characters
  AggregateValue,   // the aggregated value (and the separator of string aggregates)
};

// Fills the table at compile time. Later assignments overwrite earlier ones, so the order of the
// blocks decides the rule of a kind that is named twice.
constexpr std::array<ChildRule, kKindCount> make_child_rules() {
  std::array<ChildRule, kKindCount> rules{};
  const auto set = [&](std::initializer_list<Kind> kinds, ChildRule rule) {
    for (Kind k : kinds) rules[static_cast<std::size_t>(k)] = rule;
  };
  using K = Kind;
  set({K::Column}, ChildRule::None);
  set({K::Cast,
       K::Not,
       K::Neg,
       K::BitwiseNot,
       K::Upper,
       K::Lower,
       K::Length,
       K::LTrim,
       K::RTrim,
       K::Reverse,
       K::Abs,
       K::Sqrt,
       K::Cbrt,
       K::Ln,
       K::Exp,
       K::Sign,
       K::Date,
       K::Time,
       K::TryCast,
       K::SafeCast,
       K::Sum,
       K::Avg,
       K::Min,
       K::Max,
       K::ArrayAgg,
       K::CountIf,
       K::Stddev,
       K::StddevPop,
       K::StddevSamp,
       K::Variance,
       K::VarPop,
       K::VarSamp,
       K::Median,
       K::Mode,
       K::First,
       K::Last,
       K::AnyValue,
       K::ApproxDistinct,
       K::ApproxCountDistinct,
       K::LogicalAnd,
       K::LogicalOr,
       K::Skewness,
       K::BitwiseCount,
       K::ArrayConcatAgg,
       K::ArrayUniqueAgg,
       K::BoolXorAgg,
       K::Initcap,
       K::Ascii,
       K::Chr,
       K::Soundex,
       K::ByteLength,
       K::Hex,
       K::LowerHex,
       K::Unicode,
       K::Radians,
       K::Degrees,
       K::Sin,
       K::Cos,
       K::Tan,
       K::Asin,
       K::Acos,
       K::Atan,
       K::IsNan,
       K::IsInf,
       K::Year,
       K::Month,
       K::Day,
       K::Hour,
       K::Minute,
       K::Second,
       K::Epoch,
       K::EpochMs,
       K::ArrayLength,
       K::ArraySize,
       K::Cardinality,
       K::ArrayReverse,
       K::ArrayDistinct,
       K::Explode,
       K::ExplodeOuter,
       K::ArrayFlatten,
       K::ArrayCompact,
       K::ToArray,
       K::MapFromEntries,
       K::MapKeys,
       K::MapValues,
       K::JsonArrayLength,
       K::JsonKeys,
       K::JsonType,
       K::ParseJson,
       K::ToJson,
       K::Typeof,
       K::BitwiseAndAgg,
       K::BitwiseOrAgg,
       K::BitwiseXorAgg,
       K::Paren,
       K::Annotated,
       K::Alias,
       K::Dot,
       K::WindowFunction},
      ChildRule::This);
  set({K::Power,         K::UnixToTimeStr, K::NullIf,      K::IfNull,        K::Nvl,
       K::Contains,      K::StartsWith,    K::EndsWith,    K::Levenshtein,   K::ModFunc,
       K::Atan2,         K::IntDiv,        K::AddMonths,   K::MonthsBetween, K::NextDay,
       K::ArrayContains, K::ArrayPosition, K::ArrayAppend, K::ArrayPrepend,  K::ArrayUnion,
       K::ArrayExcept,   K::ArrayRemove,   K::StarMap,     K::MapFromArrays, K::MapContainsKey,
       K::ElementAt,     K::JsonMergePatch},
      ChildRule::Operands);
  // Takes the operator kinds from the shared set rather than listing them again. The assignments
  // after this loop still win over it.
  for (std::size_t i = 0; i < kKindCount; ++i) {
    if (kBinaryOperatorKinds.has(static_cast<Kind>(i))) rules[i] = ChildRule::Operands;
  }
  set({K::Function, K::AggregateFunction}, ChildRule::Arguments);
  set({K::Greatest, K::Least, K::Coalesce, K::ArrayConcat, K::ArrayIntersect, K::ArrayZip, K::MapConcat,
       K::JsonArray, K::Array, K::ArrayFunc},
      ChildRule::Expressions);
  set({K::Unnest}, ChildRule::ThisExpressions);
  set({K::Case}, ChildRule::CaseParts);
  set({K::IfFunc, K::SumIf, K::Nvl2}, ChildRule::IfParts);
  set({K::Trim}, ChildRule::TrimParts);
  set({K::Count, K::GroupConcat, K::StringAgg, K::ListAgg}, ChildRule::AggregateValue);
  return rules;
}

constexpr std::array<ChildRule, kKindCount> kChildRules = make_child_rules();

// Returns pointers into the node, which hold only until its children are moved or replaced. The
// name lists cover several node layouts at once: an operator keeps its operands in left and right,
// a two-argument function may use this and expression.
std::vector<Expression*> children_to_annotate(Expression& node) {
  std::vector<Expression*> out;
  switch (kChildRules[static_cast<std::size_t>(node.kind())]) {
    case ChildRule::All:
      collect_children_mut(node, out);
      break;
    case ChildRule::None:
      break;
    case ChildRule::This:
      collect_named_field_children(node, {"this"}, out);
      break;
    case ChildRule::Operands:
      collect_named_field_children(node, {"left", "right", "this", "expression"}, out);
      break;
    case ChildRule::Arguments:
      collect_named_field_children(node, {"args"}, out);
      break;
    case ChildRule::Expressions:
      collect_named_field_children(node, {"expressions"}, out);
      break;
    case ChildRule::ThisExpressions:
      collect_named_field_children(node, {"this", "expressions"}, out);
      break;
    case ChildRule::CaseParts:
      collect_named_field_children(node, {"operand", "whens", "else_"}, out);
      break;
    case ChildRule::IfParts:
      collect_named_field_children(node, {"condition", "true_value", "false_value", "this"}, out);
      break;
    case ChildRule::TrimParts:
      collect_named_field_children(node, {"this", "characters"}, out);
      break;
    case ChildRule::AggregateValue:
      collect_named_field_children(node, {"this", "separator"}, out);
      break;
  }
  return out;
}

// ------------------------------------------------------------------- names

std::string dotted_table_name(const ast::TableRef& table) {
  // Table t in schema s of catalog c gives c.s.t, and without a catalog s.t. This full form is for
  // looking the table up; sources are registered under the alias or the bare name.
  std::string out;
  if (table.catalog) out = quoted_identifier_text(*table.catalog) + ".";
  if (table.schema) out += quoted_identifier_text(*table.schema) + ".";
  return out + quoted_identifier_text(table.name);
}

std::string lateral_name(const ast::Lateral& lateral) {
  // The alias is plain text with a separate quoted flag, unlike the identifiers elsewhere, so the
  // quotes are put back here. No alias gives an empty name.
  if (!lateral.alias) return {};
  return lateral.alias_quoted ? quoted_text(*lateral.alias, '"') : *lateral.alias;
}

// Takes the columns by value so that names and types can be moved out. A caller that still needs
// its columns passes a copy, as the recursive CTE path does with its anchor.
std::vector<TypedName> typed_names(Columns columns) {
  std::vector<TypedName> out;
  out.reserve(columns.size());
  for (auto& column : columns) out.emplace_back(std::move(column.name), std::move(column.data_type));
  return out;
}

// Renames by position and stops at the shorter list: columns x, y, z with aliases (a, b) become a,
// b, z, and surplus aliases are ignored. Types are untouched.
Columns apply_column_aliases(Columns columns, const std::vector<ast::Identifier>& aliases) {
  for (std::size_t i = 0; i < columns.size() && i < aliases.size(); ++i) {
    columns[i].name = quoted_identifier_text(aliases[i]);
  }
  return columns;
}

// The identifier text an output column is named by.
std::string select_output_name(const Expression& e) {
  // An unaliased expression such as a + b has no name and yields an empty text. Its column is
  // still put out, so later positions do not shift.
  switch (e.kind()) {
    case Kind::Identifier:
      return quoted_identifier_text(e.get<Kind::Identifier>());
    case Kind::Column:
      return quoted_identifier_text(e.get<Kind::Column>().name);
    case Kind::Alias:
      return quoted_identifier_text(e.get<Kind::Alias>().alias);
    default:
      return {};
  }
}

// ------------------------------------------------------------ the annotator

class Annotator {
 public:
  // The memo is held by reference and must outlive the annotator.
  Annotator(std::optional<D> dialect, AnnotationMemo& memo) : dialect_(dialect), memo_(memo) {}

  // Nested queries come back through this wrapper rather than calling query_here directly, so the
  // stack is checked again at each level of nesting.
  Columns query(Expression& node, const SchemaLookup* schema, const SchemaLookup* outer) {
    return stack::grow_stack([&] { return query_here(node, schema, outer); });
  }

  void node_types(TypeContext& ctx, Expression& node) {
    stack::grow_stack([&] { node_types_here(ctx, node); });
  }

  // Contexts made here share the run's memo, whichever scope they read from.
  TypeContext context(const SchemaLookup* schema) {
    TypeContext ctx(schema, dialect_);
    ctx.memo = &memo_;
    return ctx;
  }

 private:
  // Tables are resolved in `schema`, while `outer` is the enclosing scope that a correlated
  // reference can reach. CTE and parenthesis wrappers are peeled in a loop, without recursion. The
  // result is empty for a statement that is not a query.
  Columns query_here(Expression& start, const SchemaLookup* schema, const SchemaLookup* outer) {
    Expression* node = &start;
    while (true) {
      if (auto* cte = node->get_if<Kind::Cte>()) {
        node = &cte->this_;
      } else if (auto* paren = node->get_if<Kind::Paren>()) {
        node = &paren->this_;
      } else if (auto* sub = node->get_if<Kind::Subquery>()) {
        Columns columns = query(sub->this_, schema, outer);
        // A wrapper reached on this path takes the type of its first column, however many there
        // are. A subquery used as a value goes through node_types_here, which asks for exactly one
        // column.
        if (!columns.empty()) sub->inferred_type = columns.front().data_type;
        return columns;
      } else {
        break;
      }
    }
    if (auto* select = node->get_if<Kind::Select>()) return select_types(*select, schema, outer);
    if (set_operation_of(*node)) return set_operation_types(*node, schema, outer);
    statement_types(*node, schema, outer);
    return {};
  }

  // The CTE level of a query: its WITH clause's CTEs over `schema`; a query
  // without WITH reads `schema` directly.
  const SchemaLookup* cte_level(ast::With* with, std::optional<ScopeSchema>& storage,
                                const SchemaLookup* schema, const SchemaLookup* outer) {
    // The returned pointer may point into the caller's storage, so that storage has to live as
    // long as the level is read. Without a WITH no scope is built and the storage stays empty.
    if (!with) return schema;
    storage.emplace(schema, nullptr, dialect_, true);
    register_with_ctes(*with, *storage, outer);
    return &*storage;
  }

  // The order matters: CTEs first, since FROM may name them, then the sources, then the clauses,
  // and last the output columns, which are read from the types just stored on the select list.
  Columns select_types(ast::Select& select, const SchemaLookup* schema, const SchemaLookup* outer) {
    std::optional<ScopeSchema> cte_storage;
    const SchemaLookup* ctes = cte_level(select.with ? &*select.with : nullptr, cte_storage, schema, outer);
    ScopeSchema from(ctes, outer, dialect_, true);
    register_from_sources(select.from ? &select.from->expressions : nullptr, select.joins, from);
    // Switched off only after all sources are registered and before a clause is typed, so
    // registration and column references look names up under different preferences.
    from.set_prefer_base(false);
    TypeContext ctx = context(&from);
    // A query nested in an expression finds its tables at the CTE level, not among this FROM's
    // sources. Those reach it as its outer scope, because node_types_here passes ctx.schema for
    // that.
    ctx.nested_schema = ctes;
    for (auto& e : select.expressions) node_types(ctx, e);
    if (select.prewhere) node_types(ctx, *select.prewhere);
    if (select.qualify) node_types(ctx, select.qualify->this_);
    if (select.where_clause) node_types(ctx, select.where_clause->this_);
    if (select.having) node_types(ctx, select.having->this_);
    if (select.group_by) {
      for (auto& e : select.group_by->expressions) node_types(ctx, e);
    }
    if (select.order_by) {
      for (auto& item : select.order_by->expressions) node_types(ctx, item.this_);
    }
    // Join conditions are typed after every join has been registered, so they read the complete
    // scope.
    for (auto& join : select.joins) {
      if (join.on) node_types(ctx, *join.on);
      if (join.match_condition) node_types(ctx, *join.match_condition);
    }
    Columns columns;
    columns.reserve(select.expressions.size());
    // One column per select item, in select-list order, which is what lets column aliases be
    // matched by position.
    for (const auto& e : select.expressions) columns.push_back(output_column(e));
    return columns;
  }

  // The name comes from the whole item, the type from what lies under its alias, parentheses and
  // annotations. For (TRUE) AS ok the name is ok, and the Boolean is recognized beneath both
  // wrappers.
  TypedColumn output_column(const Expression& e) {
    const Expression* core = &e;
    if (const auto* alias = core->get_if<Kind::Alias>()) core = &alias->this_;
    while (true) {
      if (const auto* paren = core->get_if<Kind::Paren>()) {
        core = &paren->this_;
      } else if (const auto* annotated = core->get_if<Kind::Annotated>()) {
        core = &annotated->this_;
      } else {
        break;
      }
    }
    std::string name = select_output_name(e);
    if (const auto* call = core->get_if<Kind::Function>()) {
      // Checked before the stored type is read, so a call whose result the dialect leaves
      // unresolved is reported as UNKNOWN even if its node holds a type.
      if (function_result_unresolved(*call, dialect_)) return TypedColumn{std::move(name), DT(DT::Unknown{})};
    }
    if (core->is(Kind::Boolean)) return TypedColumn{std::move(name), DT(DT::Boolean{})};
    if (const auto* literal = core->get_if<Kind::Literal>())
      return TypedColumn{std::move(name), literal_type(*literal)};
    // The item's own type comes first, then that of the expression under its alias, and UNKNOWN if
    // neither has one.
    const DT* stored = stored_inferred_type(e);
    if (!stored) {
      if (const auto* alias = e.get_if<Kind::Alias>()) stored = stored_inferred_type(alias->this_);
    }
    return TypedColumn{std::move(name), stored ? *stored : DT(DT::Unknown{})};
  }

  Columns set_operation_types(Expression& node, const SchemaLookup* schema, const SchemaLookup* outer) {
    // The lookup hands back a const view, but the node itself was passed as mutable and its
    // branches are about to be annotated.
    auto* setop = const_cast<ast::Union*>(set_operation_of(node));
    std::optional<ScopeSchema> cte_storage;
    const SchemaLookup* ctes = cte_level(setop->with ? &*setop->with : nullptr, cte_storage, schema, outer);
    // The branch columns returned here are dropped. The calls are made for the types they store on
    // the nodes and for the merged columns that nested set operations leave in the cache.
    query(setop->left, ctes, outer);
    query(setop->right, ctes, outer);
    // The set operations below were typed just now, each storing its
    // merged columns: this level merges its two branches only.
    SetOpColumnCache& cache = set_operation_columns_;
    cache.dialect = dialect_;
    cache.keep_all = false;
    // The same node can be typed twice in a run, as the left side of a recursive CTE is, so an
    // earlier entry is removed to force a fresh merge. The depth is reset so that the value saved
    // below belongs to this merge.
    cache.merged.erase(&node);
    cache.deepest = 0;
    std::vector<SetOpColumn> columns = set_operation_branch_columns(cache, node, 0);
    // Stores a copy, since the next line moves the columns away. An enclosing set operation reads
    // this entry instead of merging the whole chain again.
    cache.merged.insert_or_assign(&node, SetOpColumnCache::Merged{columns, cache.deepest});
    Columns typed = typed_output_columns(std::move(columns), dialect_);
    // Schemas are compared by address. A set operation inside a CTE body or a correlated subquery
    // is typed over another scope or with an outer one, and so is not kept.
    if (kept_ && schema == kept_schema_ && !outer) kept_->insert_or_assign(&node, typed);
    return typed;
  }

  void statement_types(Expression& node, const SchemaLookup* schema, const SchemaLookup* outer) {
    // The view supplies the WITH, FROM and joins from which the scope is built. The types are then
    // put on the statement's own children at the end of this method.
    std::optional<ast::Select> view = statement_select_view(node);
    if (!view) {
      // With no such view there are no sources to register, and the node is typed straight over
      // the given schema.
      TypeContext ctx = context(schema);
      node_types(ctx, node);
      return;
    }
    std::optional<ScopeSchema> cte_storage;
    const SchemaLookup* ctes = cte_level(view->with ? &*view->with : nullptr, cte_storage, schema, outer);
    ScopeSchema from(ctes, outer, dialect_, true);
    register_from_sources(view->from ? &view->from->expressions : nullptr, view->joins, from);
    from.set_prefer_base(false);
    TypeContext ctx = context(&from);
    ctx.nested_schema = ctes;
    annotate_children(node, ctx);
  }

  void register_from_sources(std::vector<Expression>* from_items, std::vector<ast::Join>& joins,
                             ScopeSchema& from) {
    // Items are registered from left to right, with the joins after the FROM list, because a
    // lateral item may read only the sources already registered before it.
    if (from_items) {
      for (auto& item : *from_items) register_typed_source(item, from);
    }
    for (auto& join : joins) register_typed_source(join.this_, from);
  }

  // Whether the right side of a recursive CTE's UNION reads the CTE itself.
  bool reads_itself(const ast::Union& setop, const std::string& folded_name) const {
    // Walks the right branch only. For a CTE named t, a plain reference to t counts but s.t does
    // not, as a qualified name means a real table. The caller passes its name already folded by
    // the same case rules.
    DfsIter walk(setop.right);
    while (const Expression* e = walk.next()) {
      const auto* table = e->get_if<Kind::Table>();
      if (table && !table->schema && !table->catalog &&
          normalize_name_case(quoted_identifier_text(table->name), dialect_, false, true) == folded_name) {
        return true;
      }
    }
    return false;
  }

  // `ctes` is both the scope being filled and the one the bodies are typed in, so each CTE sees
  // those written before it.
  void register_with_ctes(ast::With& with, ScopeSchema& ctes, const SchemaLookup* outer) {
    // Some dialects let a CTE refer to itself without the RECURSIVE keyword, so the keyword alone
    // does not decide.
    const bool recursive_mode =
        with.recursive || optimizer_features(dialect_).with_refers_to_itself_without_recursive;
    for (auto& cte : with.ctes) {
      const std::string name = quoted_identifier_text(cte.alias);
      Columns columns;
      auto* setop = cte.this_.get_if<Kind::Union>();
      if (recursive_mode && setop && reads_itself(*setop, normalize_name_case(name, dialect_, false, true))) {
        // The anchor's columns are registered before the recursive side is
        // typed; a column whose type over the whole union differs from the
        // anchor's becomes UNKNOWN.
        Columns anchor = apply_column_aliases(query(setop->left, &ctes, outer), cte.columns);
        ctes.register_source(name, typed_names(anchor));
        // Types the whole union, the anchor included, now that the recursive side can find the
        // CTE's own name.
        columns = query(cte.this_, &ctes, outer);
        for (std::size_t i = 0; i < columns.size() && i < anchor.size(); ++i) {
          // If the anchor column is INT and the union merges to BIGINT, the CTE exposes UNKNOWN
          // rather than either type.
          if (!(columns[i].data_type == anchor[i].data_type)) columns[i].data_type = DT(DT::Unknown{});
        }
      } else {
        columns = query(cte.this_, &ctes, outer);
      }
      // For a recursive CTE this is the second registration of the name, now with the final types
      // in place of the anchor's.
      ctes.register_source(name, typed_names(apply_column_aliases(std::move(columns), cte.columns)));
    }
  }

  // The element type of an argument's stored array type; UNKNOWN otherwise.
  static DT element_type_of(const Expression& argument) {
    const DT* stored = stored_inferred_type(argument);
    const auto* array = stored ? stored->get_if<DT::Array>() : nullptr;
    return array ? *array->element_type : DT(DT::Unknown{});
  }

  // The first entry comes from the main argument, so the list is never empty and callers may take
  // its front. UNNEST of an INT array and a BOOLEAN array WITH ORDINALITY gives INT, BOOLEAN,
  // BIGINT.
  static std::vector<DT> unnest_column_types(const ast::UnnestFunc& unnest) {
    std::vector<DT> out{element_type_of(unnest.this_)};
    for (const auto& e : unnest.expressions) out.push_back(element_type_of(e));
    // Ordinality and an offset alias share a single trailing column, even when both are present.
    if (unnest.with_ordinality || unnest.offset_alias) out.push_back(DT(DT::BigInt{}));
    return out;
  }

  // Reads types already stored on the arguments, so the call must have been annotated first. An
  // expression that is none of the known table functions gives no columns, and callers then
  // register no source.
  static Columns table_function_columns(const Expression& e, const std::string& source,
                                        const std::vector<std::string>& aliases) {
    std::vector<DT> types;
    const ast::UnnestFunc* unnest = e.get_if<Kind::Unnest>();
    if (const auto* explode = e.get_if<Kind::Explode>()) {
      types.push_back(element_type_of(explode->this_));
    } else if (const auto* outer = e.get_if<Kind::ExplodeOuter>()) {
      types.push_back(element_type_of(outer->this_));
    } else if (const auto* call = e.get_if<Kind::Function>(); call && word_equal(call->name, "unnest")) {
      for (const auto& arg : call->args) types.push_back(element_type_of(arg));
    } else if (unnest) {
      types = unnest_column_types(*unnest);
    }
    Columns out;
    // Aliases pair with types by position: INT, BOOLEAN, BIGINT under (a, b) gives a INT and b
    // BOOLEAN, and the third type is dropped.
    if (!aliases.empty()) {
      for (std::size_t i = 0; i < types.size() && i < aliases.size(); ++i)
        out.push_back({aliases[i], types[i]});
      return out;
    }
    if (types.empty()) return out;
    // Without column aliases the source name doubles as the column name, and only the first type
    // is exposed. An offset is added under its own alias.
    out.push_back({source, types.front()});
    if (unnest && unnest->offset_alias)
      out.push_back({quoted_identifier_text(*unnest->offset_alias), DT(DT::BigInt{})});
    return out;
  }

  static std::vector<std::string> identifier_texts(const std::vector<ast::Identifier>& ids) {
    std::vector<std::string> out;
    out.reserve(ids.size());
    for (const auto& id : ids) out.push_back(quoted_identifier_text(id));
    return out;
  }

  // A derived table's columns, annotated without the sibling FROM sources
  // (with those before it when LATERAL).
  Columns derived_columns(ast::Subquery& sub, ScopeSchema& from) {
    // LATERAL gets a copy of the scope as it stands, holding just the sources registered so far.
    // The preference is changed on the copy alone, so the remaining FROM items are still
    // registered under the original setting.
    if (sub.lateral) {
      ScopeSchema snapshot = from;
      snapshot.set_prefer_base(false);
      return query(sub.this_, from.base(), &snapshot);
    }
    // Passing the enclosing scope's outer schema, not `from`, is what hides the sibling sources.
    return query(sub.this_, from.base(), from.outer());
  }

  // Types one FROM or JOIN item and adds its columns to `from` under the name that references use.
  // Items that are not registered are still annotated.
  void register_typed_source(Expression& item, ScopeSchema& from) {
    Expression* node = &item;
    while (auto* paren = node->get_if<Kind::Paren>()) node = &paren->this_;
    switch (node->kind()) {
      case Kind::Table: {
        const auto& table = node->get<Kind::Table>();
        const std::string dotted = dotted_table_name(table);
        TableColumns names = from.schema_find_table(dotted);
        Columns columns;
        // When the lookup gives no column list, the table is still registered below, with no
        // columns. The type is fetched before the name is moved out of the list, since the lookup
        // needs it.
        if (auto* list = std::get_if<std::vector<std::string>>(&names)) {
          for (auto& name : *list) {
            ColumnType type = from.column_type(dotted, name);
            auto* found = std::get_if<DT>(&type);
            columns.push_back({std::move(name), found ? std::move(*found) : DT(DT::Unknown{})});
          }
        }
        columns = apply_column_aliases(std::move(columns), table.column_aliases);
        // The table s.t without an alias is registered as t.
        from.register_source(
            table.alias ? quoted_identifier_text(*table.alias) : quoted_identifier_text(table.name),
            typed_names(std::move(columns)));
        return;
      }
      case Kind::Subquery: {
        auto& sub = node->get<Kind::Subquery>();
        Columns columns = apply_column_aliases(derived_columns(sub, from), sub.column_aliases);
        // Column aliases change names only, so the type stored here is that of the query's first
        // output column.
        if (!columns.empty()) sub.inferred_type = columns.front().data_type;
        // A derived table without an alias is annotated but offers no name to refer to it by.
        if (sub.alias)
          from.register_source(quoted_identifier_text(*sub.alias), typed_names(std::move(columns)));
        return;
      }
      case Kind::Alias: {
        auto& alias = node->get<Kind::Alias>();
        const std::string name = quoted_identifier_text(alias.alias);
        if (auto* sub = alias.this_.get_if<Kind::Subquery>()) {
          Columns columns = apply_column_aliases(derived_columns(*sub, from), alias.column_aliases);
          from.register_source(name, typed_names(std::move(columns)));
          return;
        }
        TypeContext ctx = context(&from);
        // Has to run before the columns are derived, as they are read from the types this stores.
        // The scope holds the earlier sources, so in FROM t, UNNEST(t.arr) AS x the array is
        // looked up in t.
        node_types(ctx, alias.this_);
        Columns columns = table_function_columns(alias.this_, name, identifier_texts(alias.column_aliases));
        if (!columns.empty()) from.register_source(name, typed_names(std::move(columns)));
        return;
      }
      case Kind::Unnest: {
        TypeContext ctx = context(&from);
        node_types(ctx, *node);
        const auto& unnest = node->get<Kind::Unnest>();
        if (unnest.alias) {
          const std::string name = quoted_identifier_text(*unnest.alias);
          std::vector<DT> types = unnest_column_types(unnest);
          // Without a column list the alias names both the source and its one column, which has
          // the element type of the first argument.
          from.register_source(name, {TypedName{name, std::move(types.front())}});
        }
        return;
      }
      case Kind::Lateral: {
        auto& lateral = node->get<Kind::Lateral>();
        TypeContext ctx = context(&from);
        node_types(ctx, lateral.this_);
        // A lateral item without column aliases has its expression typed but adds no source.
        if (lateral.column_aliases.empty()) return;
        const std::string name = lateral_name(lateral);
        Columns columns = table_function_columns(lateral.this_, name, lateral.column_aliases);
        if (!columns.empty()) from.register_source(name, typed_names(std::move(columns)));
        return;
      }
      default: {
        TypeContext ctx = context(&from);
        node_types(ctx, *node);
        return;
      }
    }
  }

 public:
  // Visits every child and does not consult the rule table, because a statement's clauses all need
  // types. The node itself gets none.
  void annotate_children(Expression& node, TypeContext& ctx) {
    std::vector<Expression*> children;
    collect_children_mut(node, children);
    for (Expression* child : children) node_types(ctx, *child);
  }

 private:
  void node_types_here(TypeContext& ctx, Expression& node) {
    if (is_query_kind(node.kind())) {
      // The CTE level serves as the schema and the current FROM scope as the outer one, which is
      // how a correlated subquery sees the columns around it.
      Columns columns = query(node, ctx.nested_schema, ctx.schema);
      memo_.query_columns.insert_or_assign(&node, std::move(columns));
      // An entry without a type marks the query as visited. Its result is in the column list, not
      // in a single type.
      memo_.types.insert_or_assign(&node, std::nullopt);
      return;
    }
    if (auto* sub = node.get_if<Kind::Subquery>()) {
      Columns columns = query(sub->this_, ctx.nested_schema, ctx.schema);
      // One column makes the subquery usable as a value of that type. For (SELECT a, b ...) a type
      // left by an earlier pass is cleared.
      if (columns.size() == 1) {
        sub->inferred_type = columns.front().data_type;
      } else {
        sub->inferred_type = std::nullopt;
      }
      memo_.types.insert_or_assign(
          &node, sub->inferred_type ? std::optional<DT>(*sub->inferred_type) : std::nullopt);
      // Keyed by the inner query, not by the subquery wrapper, whose own entry holds just the
      // type.
      memo_.query_columns.insert_or_assign(&sub->this_, std::move(columns));
      return;
    }
    for (Expression* child : children_to_annotate(node)) node_types(ctx, *child);
    std::optional<DT> type = infer_expression_type(ctx, node);
    // Parentheses and annotations take their content's type, which would be
    // stored on that content again: it already holds it, so the chain of
    // wrappers is not walked once per level.
    if (type && !node.is(Kind::Paren) && !node.is(Kind::Annotated)) set_inferred_type(node, *type);
    // Comes last because it moves the type away. A node whose type could not be inferred gets an
    // empty entry too.
    memo_.types.insert_or_assign(&node, std::move(type));
  }

  std::optional<D> dialect_;
  AnnotationMemo& memo_;
  SetOpColumnCache set_operation_columns_;

 public:
  // Where the columns of set operations typed over `schema` with no outer
  // schema are kept.
  void keep_set_operations(SetOperationTypes& kept, const SchemaLookup* schema) {
    // `kept` is filled while queries run, so it must outlive them.
    kept_ = &kept;
    kept_schema_ = schema;
  }

 private:
  // Null unless a caller asks for set operations to be kept, which turns the recording off.
  SetOperationTypes* kept_ = nullptr;
  const SchemaLookup* kept_schema_ = nullptr;
};

}  // namespace

// A run's memo holds a type per node, each released with its own stack
// check: the run starts, and its memo ends, on the stack the recursion grows
// from, so that a caller on a short stack moves to a segment once per run
// rather than once per released type.
std::vector<TypedColumn> annotate_query_types_in_run(Expression& node, const SchemaLookup* schema,
                                                     std::optional<DialectType> dialect,
                                                     const SchemaLookup* outer, AnnotationMemo* memo) {
  // The local memo serves callers that bring none and ends with the run. The types written on the
  // nodes and the returned columns remain.
  return stack::grow_stack([&] {
    AnnotationMemo own;
    Annotator annotator(dialect, memo ? *memo : own);
    return annotator.query(node, schema, outer);
  });
}

std::vector<TypedColumn> annotate_query_types(Expression& node, const SchemaLookup* schema,
                                              std::optional<DialectType> dialect, const SchemaLookup* outer) {
  return annotate_query_types_in_run(node, schema, dialect, outer, nullptr);
}

void discard_query_annotation(Expression& node, const SchemaLookup* schema,
                              std::optional<DialectType> dialect) {
  (void)annotate_query_types(node, schema, dialect);
}

// Runs with no outer schema, which the recording requires. The entries in `kept` are keyed by node
// address and are valid while the tree stays in place.
void annotate_query_keeping_set_operations(Expression& node, const SchemaLookup* schema,
                                           std::optional<DialectType> dialect, SetOperationTypes& kept) {
  stack::grow_stack([&] {
    AnnotationMemo own;
    Annotator annotator(dialect, own);
    annotator.keep_set_operations(kept, schema);
    (void)annotator.query(node, schema, nullptr);
  });
}

void annotate_node_types(TypeContext& context, Expression& node) {
  // Inference may call back into this function with a context that already has a memo, and then
  // shares it. Otherwise a local one is installed for the call, and the previous pointer is
  // restored so that the context does not keep the address of a dead object.
  stack::grow_stack([&] {
    AnnotationMemo own;
    AnnotationMemo* memo = context.memo ? context.memo : &own;
    AnnotationMemo* previous = context.memo;
    context.memo = memo;
    Annotator annotator(context.dialect, *memo);
    annotator.node_types(context, node);
    context.memo = previous;
  });
}

// Types the children in the caller's context and leaves the node itself alone. The memo is lent
// and taken back as in annotate_node_types.
void annotate_child_types(Expression& node, TypeContext& context) {
  stack::grow_stack([&] {
    AnnotationMemo own;
    AnnotationMemo* previous = context.memo;
    if (!context.memo) context.memo = &own;
    Annotator annotator(context.dialect, *context.memo);
    annotator.annotate_children(node, context);
    context.memo = previous;
  });
}

}  // namespace tarnwick
