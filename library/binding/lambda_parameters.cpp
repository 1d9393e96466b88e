/*
 * Replaces columns that name lambda parameters, in one walk from the root down with an explicit
 * stack. Each `Work` entry carries a node and two chains of frames, the source names and the
 * parameters visible there. A `Select` or a data-changing statement extends the first, a lambda
 * extends the second, and a query boundary drops the second. On a column, `parameter_reference`
 * consults both and builds the replacement. Frames are not changed once an entry holds them, so
 * siblings can share them.
 */
#include "binding/lambda_parameters.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "binding/dml_select.h"
#include "binding/identifier_fold.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "scope/build.h"
#include "tree/iter.h"
#include "unicode_case.h"

namespace tarnwick {
namespace {

using K = Kind;

// The lower-cased source names visible at a point, every enclosing level's
// included, with the frame of the level around it.
struct SourceFrame {
  std::unordered_set<std::string> names;
  std::shared_ptr<const SourceFrame> enclosing;
};

// Folded parameter name -> declared type, with the enclosing lambda's frame.
struct ParameterFrame {
  std::unordered_map<std::string, std::optional<ast::DataType>> parameters;
  std::shared_ptr<const ParameterFrame> enclosing;
};

using Sources = std::shared_ptr<const SourceFrame>;
using Parameters = std::shared_ptr<const ParameterFrame>;

struct Work {
  Expression* node;
  Sources sources;
  Parameters parameters;
};

// Gives an empty frame rather than null at the outermost level, so a step out of a top-level query
// simply sees no sources.
Sources enclosing_or_empty(const Sources& frame) {
  if (frame && frame->enclosing) return frame->enclosing;
  return std::make_shared<const SourceFrame>();
}

// Names of the outer levels are copied in, so a lookup needs this one set; `enclosing` serves only
// to step back out. A query over `b` inside one over `a` gets {a, b}, with {a} around it.
Sources with_query_sources(const Sources& current, const Expression& query) {
  auto frame = std::make_shared<SourceFrame>();
  if (current) frame->names = current->names;
  for (const std::string& name : query_source_names(query)) frame->names.insert(unicode_lower(name));
  frame->enclosing = current;
  return frame;
}

// The innermost lambda wins. Null means no parameter; a pointer to an empty optional means a
// parameter without a declared type.
const std::optional<ast::DataType>* find_parameter(const Parameters& frames, const std::string& name) {
  for (const ParameterFrame* f = frames.get(); f != nullptr; f = f->enclosing.get()) {
    const auto it = f->parameters.find(name);
    if (it != f->parameters.end()) return &it->second;
  }
  return nullptr;
}

// The parameter reference that replaces `column`, or none when it is no
// parameter.
std::optional<Expression> parameter_reference(ast::Column& column, const Sources& sources,
                                              const Parameters& parameters,
                                              std::optional<DialectType> dialect) {
  // In `p.f` the qualifier `p` is the candidate, in a bare `x` the column name. Sources are asked
  // only about a qualifier, so a bare name that matches goes to the parameter.
  const ast::Identifier& tested = column.table ? *column.table : column.name;
  if (column.table && sources && sources->names.contains(unicode_lower(tested.name))) return std::nullopt;
  const auto* type = find_parameter(parameters, fold_bound_name(tested.name, tested.quoted, dialect));
  if (type == nullptr) return std::nullopt;
  Expression reference = Expression::make<K::Identifier>(
      ast::Identifier{tested.name, tested.quoted, tested.trailing_comments, tested.span});
  if (*type && !std::holds_alternative<ast::DataType::Unknown>((*type)->value)) {
    ast::Cast cast;
    cast.this_ = std::move(reference);
    cast.to = **type;
    reference = Expression::make<K::Cast>(std::move(cast));
  }
  // The cast sits inside the access: `p.f` with a typed `p` becomes field `f` of the cast `p`.
  if (column.table) {
    ast::DotAccess dot;
    dot.this_ = std::move(reference);
    dot.field = std::move(column.name);
    reference = Expression::make<K::Dot>(std::move(dot));
  }
  return reference;
}

bool is_query_boundary(K kind) {
  switch (kind) {
    case K::Subquery:
    case K::Exists:
    case K::Cte:
    case K::Select:
    case K::Union:
    case K::Intersect:
    case K::Except:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool contains_lambda(const Expression& tree) {
  DfsIter walk(tree);
  while (const Expression* node = walk.next()) {
    if (node->is(K::Lambda)) return true;
  }
  return false;
}

Expression bind_lambda_parameters(Expression tree, std::optional<DialectType> dialect) {
  if (!contains_lambda(tree)) return tree;
  std::vector<Work> stack{{&tree, std::make_shared<const SourceFrame>(), nullptr}};
  std::vector<Expression*> children;
  std::vector<bool> under_ctes;
  while (!stack.empty()) {
    Work work = std::move(stack.back());
    stack.pop_back();
    Expression& node = *work.node;
    const K kind = node.kind();
    if (is_query_boundary(kind)) work.parameters = nullptr;
    // An aliased subquery or a CTE does not see the sources beside it, so its body starts from the
    // level around the query.
    if ((kind == K::Subquery && node.get<K::Subquery>().alias) || kind == K::Cte) {
      work.sources = enclosing_or_empty(work.sources);
    }
    if (kind == K::Select) {
      work.sources = with_query_sources(work.sources, node);
    } else if (kind == K::Insert || kind == K::Update || kind == K::Delete || kind == K::Merge) {
      if (std::optional<ast::Select> view = statement_select_view(node)) {
        work.sources = with_query_sources(work.sources, Expression::make<K::Select>(std::move(*view)));
      }
    } else if (const auto* lambda = node.get_if<K::Lambda>()) {
      auto frame = std::make_shared<ParameterFrame>();
      for (std::size_t i = 0; i < lambda->parameters.size(); ++i) {
        const ast::Identifier& p = lambda->parameters[i];
        std::optional<ast::DataType> type;
        // The type list may be shorter than the parameter list; the remaining parameters count as
        // untyped.
        if (i < lambda->parameter_types.size()) type = lambda->parameter_types[i];
        // With a repeated name the last parameter wins.
        frame->parameters.insert_or_assign(fold_bound_name(p.name, p.quoted, dialect), std::move(type));
      }
      frame->enclosing = work.parameters;
      work.parameters = std::move(frame);
    } else if (auto* column = node.get_if<K::Column>(); column && work.parameters) {
      if (std::optional<Expression> reference =
              parameter_reference(*column, work.sources, work.parameters, dialect)) {
        // The node can be replaced in place because its children have not been pushed, so no stack
        // entry points into it.
        node = std::move(*reference);
      }
      continue;
    }
    children.clear();
    collect_children_mut(node, children);
    under_ctes.clear();
    mark_children_under_ctes(node, under_ctes);
    const bool query_with = kind == K::Select || kind == K::With;
    // Pushed last to first, so children are popped in their own order.
    for (std::size_t i = children.size(); i-- > 0;) {
      if (i < under_ctes.size() && under_ctes[i]) {
        // Children marked here lose the lambda's parameters; under a `Select` or `With` they also
        // lose the query's own sources.
        stack.push_back({children[i], query_with ? enclosing_or_empty(work.sources) : work.sources, nullptr});
      } else {
        stack.push_back({children[i], work.sources, work.parameters});
      }
    }
  }
  return tree;
}

}  // namespace tarnwick
