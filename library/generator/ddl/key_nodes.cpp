// Key, reference and index-option nodes, and DECLARE items.
#include <string>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/writers.h"
#include "generator/types/data_types.h"
#include "parser/types/data_types.h"

namespace tarnwick {

namespace {

// An empty list writes nothing rather than "()", so a key without columns of its own stays a bare
// PRIMARY KEY or REFERENCES t.
Status list_in_parentheses(Generator& g, const std::vector<Expression>& items) {
  if (items.empty()) return {};
  write(g, " (");
  TW_CHECK(write_list(g, items));
  write_char(g, ')');
  return {};
}

// Puts the space before each item and no comma between items, so an empty list leaves no trailing
// space behind the clause before it.
Status each_after_space(Generator& g, const std::vector<Expression>& items) {
  for (const Expression& e : items) {
    write_space(g);
    TW_CHECK(generate_guarded(g, e));
  }
  return {};
}

// Writes an optional clause with a leading space. `between` is written as given, so it must
// contain the spacing wanted between the word and the value.
Status keyword_value(Generator& g, std::string_view word, std::string_view between,
                     const std::optional<Expression>& v) {
  if (!v) return {};
  write_space(g);
  write_keyword(g, word);
  write(g, between);
  return generate_guarded(g, *v);
}

// A node stands for one option: the first field found set, in the order tested below, is written
// and the others are ignored. With no field set, nothing is written.
Status generate_index_constraint_option(Generator& g, const Rec<Kind::IndexConstraintOption>& o) {
  // Unlike keyword_value, this writes no leading space; a caller that puts options in a row, such
  // as each_after_space, supplies it.
  auto first = [&](std::string_view word, std::string_view between, const Expression& v) -> Status {
    write_keyword(g, word);
    write(g, between);
    return generate_guarded(g, v);
  };
  if (o.key_block_size) return first("KEY_BLOCK_SIZE", " = ", *o.key_block_size);
  if (o.using_) return first("USING", " ", *o.using_);
  if (o.parser) return first("WITH PARSER", " ", *o.parser);
  if (o.comment) return first("COMMENT", " ", *o.comment);
  // Written without a keyword, so the expression itself has to be the whole option.
  if (o.visible) return generate_guarded(g, *o.visible);
  if (o.engine_attr) return first("ENGINE_ATTRIBUTE", " = ", *o.engine_attr);
  if (o.secondary_engine_attr) return first("SECONDARY_ENGINE_ATTRIBUTE", " = ", *o.secondary_engine_attr);
  return {};
}

// T-SQL spells INT as INTEGER in a DECLARE type, also inside the column
// list of a table variable without index options.
std::string tsql_declare_type(const std::string& type) {
  if (type == "INT") return "INTEGER";
  // The comparison is case-sensitive and looks only at the first five characters; types other than
  // INT that do not start with TABLE are returned unchanged.
  if (type.size() < 5 || type.compare(0, 5, "TABLE") != 0) return type;
  if (type.find("CLUSTERED") != std::string::npos || type.find("INDEX") != std::string::npos) return type;
  std::string out = type;
  // The character on each side of INT is part of the pattern, so INTEGER, BIGINT or a column
  // called POINT is not touched. The pairs run one after another on the result so far: "TABLE (a
  // INT, b INT)" gets its first INT from the comma pair and its second from the closing
  // parenthesis pair.
  const std::pair<std::string_view, std::string_view> swaps[] = {
      {" INT ", " INTEGER "}, {" INT,", " INTEGER,"}, {" INT)", " INTEGER)"}, {"(INT ", "(INTEGER "}};
  for (const auto& [from, to] : swaps) {
    std::string next;
    std::size_t pos = 0;
    while (true) {
      // The text before a hit is copied, then the replacement, and the search resumes behind the
      // hit. Replaced text is therefore not searched again in the same pass, and the tail is added
      // after the loop.
      const std::size_t hit = out.find(from, pos);
      if (hit == std::string::npos) break;
      next.append(out, pos, hit - pos);
      next.append(to);
      pos = hit + from.size();
    }
    next.append(out, pos, std::string::npos);
    out = std::move(next);
  }
  return out;
}

// A user type's dotted name with double-quoted parts, as the type reader
// holds one ("sys"."sysname" for [sys].[sysname]): each part a plain word or
// a whole double-quoted name (quotes inside doubled).
bool is_quoted_type_name(std::string_view text) {
  // Each turn of the loop reads one part, which must be followed by the end of the text or by a
  // dot and another part. So "a".b passes, while "a"b and "a". do not.
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      for (++i;; ++i) {
        // The text ended inside the quotes, so the name is not whole.
        if (i >= text.size()) return false;
        if (text[i] != '"') continue;
        // A doubled quote is one character of the name: both are stepped over and the part goes
        // on.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          ++i;
          continue;
        }
        ++i;
        break;
      }
    } else {
      const std::size_t start = i;
      while (i < text.size() && text[i] != '.') ++i;
      if (!is_plain_word(text.substr(start, i - start))) return false;
    }
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    ++i;
    if (i == text.size()) return false;
  }
  // Reached only for empty text; with any character present, the loop returns by itself.
  return false;
}

// Writes the names separated by commas, then the type, then the initial value: "@a, @b INTEGER =
// 1" where the target keeps no DEFAULT keyword and spells INT as INTEGER.
Status generate_declare_item(Generator& g, const Rec<Kind::DeclareItem>& d) {
  const DdlFeatures& f = g.f().ddl;
  TW_CHECK(generate_guarded(g, d.this_));
  for (const Expression& n : d.additional_names) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, n));
  }
  if (d.kind) {
    write_space(g);
    // The spelling is changed before the text is read again or checked, so the steps below work on
    // the changed text.
    const std::string type = f.declare_int_as_integer ? tsql_declare_type(*d.kind) : *d.kind;
    if (d.has_as && f.declare_type_keeps_as) {
      write_keyword(g, "AS");
      write_space(g);
    }
    // The type is held as the source's text. For another dialect it is read
    // again as the source read it and written as the target's type, as a
    // cast's type is; text that is no type (CURSOR, TABLE (...)) stays.
    std::optional<ast::DataType> read_again;
    if (g.source_dialect() && !g.reads_own_dialect()) {
      Result<ast::DataType> parsed = parse_data_type(type, *g.source_dialect());
      // A failed reading is no error here: `read_again` stays empty and the text goes through the
      // checks below.
      if (parsed.ok()) read_again = std::move(*parsed);
    }
    // Text is written only when it cannot end the statement early.
    if (read_again) {
      TW_CHECK(generate_data_type(g, *read_again));
    } else if (is_inert_clause_text(type)) {
      write(g, type);
    } else if (is_quoted_type_name(type)) {
      // Its quoted parts are written with the target's quotes, by the type
      // writer.
      TW_CHECK(generate_data_type(g, ast::DataType{ast::DataType::Custom{type}}));
    } else {
      TW_CHECK(
          report_unsupported(g, "declared type held as text that could end the statement cannot be written"));
    }
  }
  if (d.default_) {
    if (f.declare_default_keyword) {
      write_space(g);
      write_keyword(g, "DEFAULT");
      write_space(g);
    } else {
      write(g, " = ");
    }
    TW_CHECK(generate_guarded(g, *d.default_));
  }
  return {};
}

}  // namespace

// The clauses keep a fixed order, and absent ones leave no trace: "FOREIGN KEY (a) REFERENCES t
// (b) ON DELETE CASCADE". The reference is a node of its own, and the remaining options come last.
TW_WRITER(ForeignKey) {
  write_keyword(g, "FOREIGN KEY");
  TW_CHECK(list_in_parentheses(g, n.expressions));
  if (n.reference) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.reference));
  }
  TW_CHECK(keyword_value(g, "ON DELETE", " ", n.delete_));
  TW_CHECK(keyword_value(g, "ON UPDATE", " ", n.update));
  return each_after_space(g, n.options);
}

// The optional `this_` stands between the keyword and the columns, and `include` between the
// columns and the options.
TW_WRITER(PrimaryKey) {
  write_keyword(g, "PRIMARY KEY");
  if (n.this_) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.this_));
  }
  TW_CHECK(list_in_parentheses(g, n.expressions));
  if (n.include) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.include));
  }
  return each_after_space(g, n.options);
}

TW_WRITER(Reference) {
  write_keyword(g, "REFERENCES");
  write_space(g);
  TW_CHECK(generate_guarded(g, n.this_));
  TW_CHECK(list_in_parentheses(g, n.expressions));
  return each_after_space(g, n.options);
}

// The constraint's parts follow its name separated by spaces only, since they form one definition
// and not a list.
TW_WRITER(Constraint) {
  write_keyword(g, "CONSTRAINT");
  write_space(g);
  TW_CHECK(generate_guarded(g, n.this_));
  return each_after_space(g, n.expressions);
}

// The parentheses are written even around an empty list, which list_in_parentheses would leave
// out.
TW_WRITER(UniqueKeyProperty) {
  write_keyword(g, "UNIQUE KEY");
  write(g, " (");
  TW_CHECK(write_list(g, n.expressions));
  write_char(g, ')');
  return {};
}

TW_WRITER(IndexConstraintOption) { return generate_index_constraint_option(g, n); }

TW_WRITER(DeclareItem) { return generate_declare_item(g, n); }

}  // namespace tarnwick
