#include "support/tree_facts.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <variant>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "tree/budget.h"
#include "tree/field_lookup.h"
#include "tree/visit.h"

namespace tarnwick::test_support {
namespace {

using field_lookup::field;

std::string join_word(const ast::Join& j) {
  using JK = ast::JoinKind;
  switch (j.kind) {
    case JK::Implicit:
    case JK::Cross:
      return "cross";
    case JK::Inner:
      return j.on || !j.using_.empty() ? "inner" : "cross";
    case JK::Left:
      return "left";
    case JK::Right:
      return "right";
    case JK::Full:
    case JK::Outer:
      return "full";
    case JK::Semi:
    case JK::LeftSemi:
      return "semi";
    case JK::Anti:
    case JK::LeftAnti:
      return "anti";
    case JK::CrossApply:
      return "cross apply";
    case JK::OuterApply:
      return "outer apply";
    default:
      return "other " + std::to_string(static_cast<int>(j.kind));
  }
}

std::string frame_word(const ast::WindowFrame& f) {
  switch (f.kind) {
    case ast::WindowFrameKind::Rows:
      return "frame rows";
    case ast::WindowFrameKind::Range:
      return "frame range";
    case ast::WindowFrameKind::Groups:
      return "frame groups";
  }
  return "frame";
}

struct Collector {
  TreeFacts& facts;

  void add(std::string word) { ++facts.constructs[std::move(word)]; }

  void name(const ast::Identifier& id) {
    facts.names.insert(id.name);
    if (id.quoted) facts.quoted_names.insert(id.name);
  }

  void joins(const std::vector<ast::Join>& list) {
    for (const ast::Join& j : list) {
      if (j.kind == ast::JoinKind::Implicit) facts.comma_join = true;
      add("JOIN " + join_word(j));
    }
  }

  void select(const ast::Select& s) {
    if (s.distinct_on) {
      add("DISTINCT ON");
    } else if (s.distinct) {
      add("DISTINCT");
    }
    if (s.where_clause) add("WHERE");
    if (s.group_by) add("GROUP BY");
    if (s.having) add("HAVING");
    if (s.qualify) add("QUALIFY");
    if (s.order_by) add("ORDER BY");
    // LIMIT n BY keys limits the rows of each group, not of the query.
    if (s.limit_by && !s.limit_by->empty()) {
      add("LIMIT BY");
    } else if (s.limit || s.fetch || s.top) {
      add("row limit");
    }
    if (s.offset) add("OFFSET");
    joins(s.joins);
  }

  void set_operation(const Expression& e, std::string_view word) {
    const auto* all = field<bool>(e, "all");
    add(std::string(word) + (all && *all ? " ALL" : ""));
  }

  void table(const ast::TableRef& t) {
    if (!t.name.name.empty()) facts.tables.insert(ascii_lower(t.name.name));
    name(t.name);
  }

  // UPDATE's own tables, which are no nodes of the tree. A target named by
  // the alias a FROM source gives it (UPDATE x ... FROM t AS x) is that
  // source's table, seen with the FROM.
  void update(const ast::Update& u) {
    auto gives_alias = [&u](const Expression& source) {
      const auto* t = source.get_if<Kind::Table>();
      return t && t->alias && word_equal(t->alias->name, u.table.name.name);
    };
    bool aliased = false;
    if (u.from_clause && !u.table.schema) {
      for (const Expression& source : u.from_clause->expressions) aliased = aliased || gives_alias(source);
      for (const ast::Join& j : u.from_joins) aliased = aliased || gives_alias(j.this_);
    }
    if (!aliased) table(u.table);
    for (const ast::TableRef& t : u.extra_tables) table(t);
  }

  // DELETE's table and USING sources, which are no nodes of the tree either;
  // the names before a FROM (DELETE x FROM t AS x) are those of its sources.
  void delete_tables(const ast::Delete& d) {
    table(d.table);
    for (const ast::TableRef& t : d.using_) table(t);
  }

  // INSERT's table, no node of the tree either (a MERGE written for it
  // names it by a node).
  void insert_table(const ast::Insert& i) { table(i.table); }

  // TRUNCATE's tables, no nodes of the tree either.
  void truncate_tables(const ast::Truncate& t) {
    table(t.table);
    for (const ast::TruncateTableEntry& entry : t.extra_tables) table(entry.table);
  }

  WalkStep operator()(const Expression& e) {
    switch (e.kind()) {
      case Kind::Table:
        table(e.get<Kind::Table>());
        break;
      case Kind::Update:
        update(e.get<Kind::Update>());
        break;
      case Kind::Delete:
        delete_tables(e.get<Kind::Delete>());
        break;
      case Kind::Truncate:
        truncate_tables(e.get<Kind::Truncate>());
        break;
      case Kind::Insert:
        insert_table(e.get<Kind::Insert>());
        break;
      case Kind::Column: {
        const auto& column = e.get<Kind::Column>();
        facts.columns.insert(ascii_lower(column.name.name));
        name(column.name);
        if (column.table) name(*column.table);
        break;
      }
      case Kind::Select:
        select(e.get<Kind::Select>());
        break;
      case Kind::Alias:
        facts.aliases.insert(ascii_lower(e.get<Kind::Alias>().alias.name));
        name(e.get<Kind::Alias>().alias);
        break;
      case Kind::Cte:
        facts.ctes.insert(ascii_lower(e.get<Kind::Cte>().alias.name));
        name(e.get<Kind::Cte>().alias);
        break;
      case Kind::Union:
        set_operation(e, "UNION");
        break;
      case Kind::Intersect:
        set_operation(e, "INTERSECT");
        break;
      case Kind::Except:
        set_operation(e, "EXCEPT");
        break;
      case Kind::Any:
        add("ANY");
        break;
      case Kind::All:
        add("ALL");
        break;
      case Kind::Exists:
        add("EXISTS");
        break;
      case Kind::In:
        add("IN");
        break;
      case Kind::Function:
        // COUNTD(x) is the distinct count of the targets that spell it so.
        if (ascii_lower(e.get<Kind::Function>().name) == "countd") add("DISTINCT Count");
        break;
      case Kind::ListAgg: {
        const auto& l = e.get<Kind::ListAgg>();
        if (l.on_overflow) {
          add(std::holds_alternative<ast::ListAggOverflow::Error>(l.on_overflow->value)
                  ? "ON OVERFLOW ERROR"
                  : "ON OVERFLOW TRUNCATE");
        }
        break;
      }
      default:
        break;
    }
    if (e.kind() != Kind::Select && e.kind() != Kind::Union && e.kind() != Kind::Intersect &&
        e.kind() != Kind::Except) {
      if (const auto* d = field<bool>(e, "distinct"); d && *d) add("DISTINCT " + std::string(e.kind_name()));
      if (const auto* j = field<std::vector<ast::Join>>(e, "joins")) joins(*j);
    }
    if (const auto* f = field<ast::WindowFrame>(e, "frame")) add(frame_word(*f));
    if (const auto* w = field<ast::With>(e, "with")) {
      for (const ast::Cte& c : w->ctes) {
        facts.ctes.insert(ascii_lower(c.alias.name));
        // WITH <expression> AS name names a value, as a select alias does.
        if (!c.alias_first) facts.aliases.insert(ascii_lower(c.alias.name));
      }
    }
    return WalkStep::Continue;
  }
};

// A construct that a target writes as another one, with the same meaning:
// a loss of `lost` is kept when `instead` rose at least as often. A target
// of Generic here means every target.
struct KnownRewrite {
  std::string_view lost;
  std::string_view instead;
};

constexpr KnownRewrite kKnownRewrites[] = {
    // QUALIFY and DISTINCT ON become a WHERE over a derived table that
    // numbers or ranks the rows.
    {"QUALIFY", "WHERE"},
    {"DISTINCT ON", "WHERE"},
    {"LIMIT BY", "WHERE"},
    // IN over a query written as a correlated EXISTS.
    {"IN", "EXISTS"},
    // A cross join written as an inner join on a true condition.
    {"JOIN cross", "JOIN inner"},
    // NOT IN over a query written as <> ALL over it (the same for NULLs).
    {"IN", "ALL"},
    // COUNT(DISTINCT x) written COUNT_BIG(DISTINCT x), read back as a call
    // by name that keeps its DISTINCT.
    {"DISTINCT Count", "DISTINCT Function"},
};

std::size_t count_of(const std::map<std::string, std::size_t>& m, std::string_view key) {
  const auto it = m.find(std::string(key));
  return it == m.end() ? 0 : it->second;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

}  // namespace

TreeFacts tree_facts(const std::vector<Expression>& trees) {
  TreeFacts facts;
  Collector collect{facts};
  for (const Expression& t : trees) walk_tree(t, collect);
  return facts;
}

std::vector<FactDifference> compare_facts(const TreeFacts& source, const TreeFacts& written,
                                          DialectType source_dialect, DialectType target) {
  (void)target;
  std::vector<FactDifference> out;

  std::vector<std::string> lost_tables;
  std::vector<std::string> new_tables;
  std::set_difference(source.tables.begin(), source.tables.end(), written.tables.begin(),
                      written.tables.end(), std::back_inserter(lost_tables));
  std::set_difference(written.tables.begin(), written.tables.end(), source.tables.begin(),
                      source.tables.end(), std::back_inserter(new_tables));
  // The one-row table a target's SELECT without FROM reads (Oracle's DUAL,
  // HANA's SYS.DUMMY) stands for no table of the source.
  std::erase_if(new_tables,
                [](const std::string& t) { return word_equal(t, "dual") || word_equal(t, "dummy"); });
  if (!lost_tables.empty() || !new_tables.empty()) {
    std::string reason;
    if (!lost_tables.empty() && !new_tables.empty()) {
      reason = "table names changed";
    } else if (new_tables.empty() &&
               std::all_of(lost_tables.begin(), lost_tables.end(),
                           [&](const std::string& t) { return source.ctes.contains(t); })) {
      reason = "CTE names gone";
    } else if (!lost_tables.empty()) {
      reason = source.comma_join ? std::string(dialect_name(source_dialect)) + " comma join tables lost"
                                 : "tables lost";
    } else if (std::all_of(new_tables.begin(), new_tables.end(),
                           [](const std::string& t) { return t.starts_with('_'); })) {
      reason = "generated names";
    } else {
      reason = "tables invented";
    }
    std::string detail;
    if (!lost_tables.empty()) detail += "lost: " + joined(lost_tables);
    if (!new_tables.empty()) detail += std::string(detail.empty() ? "" : "; ") + "new: " + joined(new_tables);
    out.push_back({"tables", std::move(reason), std::move(detail)});
  }

  std::vector<std::string> lost_columns;
  std::set_difference(source.columns.begin(), source.columns.end(), written.columns.begin(),
                      written.columns.end(), std::back_inserter(lost_columns));
  if (!lost_columns.empty()) {
    // A column name that is now a table name (or the other way round) was
    // read as another kind of name; any other loss is a lost column.
    bool as_table = false;
    for (const std::string& c : lost_columns) as_table = as_table || written.tables.contains(c);
    const bool aliases = std::all_of(lost_columns.begin(), lost_columns.end(),
                                     [&](const std::string& c) { return source.aliases.contains(c); });
    out.push_back(
        {"columns",
         as_table ? "column read back as a table" : (aliases ? "alias references inlined" : "columns lost"),
         "lost: " + joined(lost_columns)});
  }

  // A name quoted in the source is read back with its text; a name read
  // back holding a quote character no source name held was quoted twice.
  std::vector<std::string> lost_quoted;
  std::set_difference(source.quoted_names.begin(), source.quoted_names.end(), written.names.begin(),
                      written.names.end(), std::back_inserter(lost_quoted));
  std::vector<std::string> quoted_twice;
  for (const std::string& n : written.names) {
    if (n.find_first_of("\"`[]") != std::string::npos && !source.names.contains(n)) quoted_twice.push_back(n);
  }
  if (!quoted_twice.empty()) {
    out.push_back({"names", "names quoted twice", "read back: " + joined(quoted_twice)});
  } else if (!lost_quoted.empty()) {
    out.push_back({"names", "quoted names changed", "lost: " + joined(lost_quoted)});
  }

  for (const auto& [construct, count] : source.constructs) {
    const std::size_t kept = count_of(written.constructs, construct);
    if (kept >= count) continue;
    bool known = false;
    for (const KnownRewrite& r : kKnownRewrites) {
      if (r.lost != construct) continue;
      if (count_of(written.constructs, r.instead) >=
          count_of(source.constructs, r.instead) + (count - kept)) {
        known = true;
      }
    }
    if (known) continue;
    out.push_back({"constructs", construct + " lost",
                   std::to_string(count) + " in the source, " + std::to_string(kept) + " written"});
  }
  return out;
}

}  // namespace tarnwick::test_support
