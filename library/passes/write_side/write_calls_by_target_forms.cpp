// A call the target has no function for, written by the form of the
// target's own calls that gives the same value (the target's `call_forms`,
// normalization/features.h): ENDS_WITH(s, x) as (RIGHT(s, LENGTH(x)) = x),
// COUNT_IF(c) as COUNT(CASE WHEN c THEN 1 END), ARBITRARY(x) for ANY_VALUE(x),
// WEEKOFYEAR(d) as EXTRACT(ISOWEEK FROM d).
// Both texts of a form are read once by the generic reader; a node
// takes the form where it is of the call's kind, holds what the call holds
// beside its arguments (no DISTINCT, no FILTER the call has not) and as many
// arguments, which take the places of `_1`, `_2`, ... in the form. The form
// is written before the target's pipeline, which spells its calls and
// predicates as for any other node.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "dialects/mod.h"
#include "expressions/kind_ops.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "normalization/features.h"
#include "parser/parse.h"
#include "transforms/engine.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/field_lookup.h"

namespace tarnwick {

namespace {

using K = Kind;

// A record of a node with its children taken out: what a call holds beside
// its arguments.
class BareRecord {
 public:
  explicit BareRecord(const Expression& node) : kind_(node.kind()) {
    if (node.payload() == nullptr) return;
    Expression copy(node);
    // A typed call's name is the source's spelling (COUNTIF, count_if) of
    // the one call of its kind.
    for (const std::string_view field : {"name", "original_name"}) {
      if (std::string* name = field_lookup::field<std::string>(copy, field)) name->clear();
    }
    ops_ = detail::kKindOps[static_cast<std::size_t>(kind_)];
    record_ = ops_->clone(copy.payload());
    ops_->take(record_, children_);
  }
  BareRecord(const BareRecord&) = delete;
  BareRecord& operator=(const BareRecord&) = delete;
  BareRecord(BareRecord&& o) noexcept
      : kind_(o.kind_),
        ops_(o.ops_),
        record_(std::exchange(o.record_, nullptr)),
        children_(std::move(o.children_)) {}
  ~BareRecord() {
    if (record_) ops_->destroy(record_, false);
  }

  bool same(const BareRecord& other) const {
    if (kind_ != other.kind_ || children_.size() != other.children_.size()) return false;
    if (record_ == nullptr || other.record_ == nullptr) return record_ == other.record_;
    return ops_->equals_ignoring(record_, other.record_, Ignore::positions | Ignore::spellings);
  }
  Kind kind() const { return kind_; }
  std::vector<Expression>& children() { return children_; }
  const std::vector<Expression>& children() const { return children_; }

 private:
  Kind kind_;
  const detail::KindOps* ops_ = nullptr;
  void* record_ = nullptr;
  std::vector<Expression> children_;
};

// The number of the argument `_N` a placeholder column stands for (1 and
// up), or none.
std::optional<std::size_t> placeholder(const Expression& node) {
  const auto* column = node.get_if<K::Column>();
  if (column == nullptr || column->table || column->name.quoted) return std::nullopt;
  const std::string& name = column->name.name;
  if (name.size() != 2 || name[0] != '_' || name[1] < '1' || name[1] > '9') return std::nullopt;
  return static_cast<std::size_t>(name[1] - '0');
}

// One form as read: the call's bare record, whose children are the
// placeholders `_1` to `_n` in order, and the form's tree.
struct ReadForm {
  BareRecord call;
  Expression form;
};

// The one projection of SELECT <text>, read by the generic reader.
std::optional<Expression> read_expression(std::string_view text) {
  Result<Expression> statement = parse_one_sql("SELECT " + std::string(text), DialectType::Generic);
  if (!statement) return std::nullopt;
  auto* select = statement->get_if<K::Select>();
  if (select == nullptr || select->expressions.size() != 1) return std::nullopt;
  return std::move(select->expressions.front());
}

std::optional<ReadForm> read_form(const CallForm& row) {
  std::optional<Expression> call = read_expression(row.call);
  std::optional<Expression> form = read_expression(row.form);
  if (!call || !form) return std::nullopt;
  BareRecord bare(*call);
  for (std::size_t i = 0; i < bare.children().size(); ++i) {
    if (placeholder(bare.children()[i]) != i + 1) return std::nullopt;
  }
  return ReadForm{std::move(bare), std::move(*form)};
}

// The forms of every target, read on first use and read-only after. A row
// that does not read as a call and its form is left out (a test reads each
// row, so none is).
const std::vector<ReadForm>& target_forms(DialectType target) {
  static const auto forms = [] {
    std::array<std::vector<ReadForm>, kDialectCount> out;
    for (std::size_t d = 0; d < kDialectCount; ++d) {
      for (const CallForm& row : normalization_features(static_cast<DialectType>(d)).call_forms) {
        if (std::optional<ReadForm> read = read_form(row)) out[d].push_back(std::move(*read));
      }
    }
    return out;
  }();
  return forms[static_cast<std::size_t>(target)];
}

// The form with the node's arguments in the places of its placeholders; an
// argument used more than once is copied.
Result<Expression> written_form(const Expression& form, std::vector<Expression>& args) {
  std::vector<std::size_t> uses(args.size(), 0);
  auto count = make_callback([&](Expression node) -> Result<Expression> {
    if (const std::optional<std::size_t> n = placeholder(node); n && *n <= args.size()) ++uses[*n - 1];
    return node;
  });
  TW_TRY(Expression counted, transform_every_node(Expression(form), count));
  auto put = make_callback([&](Expression node) -> Result<Expression> {
    const std::optional<std::size_t> n = placeholder(node);
    if (!n || *n > args.size()) return node;
    Expression& arg = args[*n - 1];
    return --uses[*n - 1] == 0 ? std::move(arg) : Expression(arg);
  });
  return transform_every_node(std::move(counted), put);
}

// ANY_VALUE with RESPECT NULLS, where the target's form of ANY_VALUE skips
// NULLs (MAX, ARBITRARY): the pick may be a NULL, which the form never gives.
bool respects_nulls(const Expression& node) {
  const auto* any = node.get_if<K::AnyValue>();
  return any != nullptr && any->ignore_nulls && !*any->ignore_nulls;
}

Result<Expression> write_by_form(Expression node, const StatementContext& c) {
  for (const ReadForm& row : target_forms(c.write_kind())) {
    if (row.call.kind() != node.kind()) continue;
    if (respects_nulls(node))
      return refuse("RESPECT NULLS of ANY_VALUE", std::string(dialect_name(c.write_kind())));
    BareRecord bare(node);
    if (!bare.same(row.call)) continue;
    return written_form(row.form, bare.children());
  }
  return node;
}

bool has_forms(DialectType read, DialectType write) {
  return read != write && !normalization_features(write).call_forms.empty();
}

}  // namespace

TW_PASS_ROW(write_calls_by_target_forms){
    .name = "write_calls_by_target_forms",
    .stage = Stage::WriteSide,
    .after = {"expand_constructs_in_grouping_sets",
              "a call in a grouping set is formed once it is copied out"},
    .before = {{"write_truth_values_as_numbers",
                "a form's comparison is made a value where the target reads no truth value"},
               {"report_array_aggregates_without_arrays", "the reports look at the calls as written"},
               {"report_sqlite_missing_aggregates_and_regex", "the reports look at the calls as written"}},
    .action = Action::Node,
    .relation = Relation::Different,
    .pair = has_forms,
    .node = write_by_form,
    .kinds = {K::EndsWith, K::StartsWith, K::CountIf, K::AnyValue, K::WeekOfYear},
};

}  // namespace tarnwick
