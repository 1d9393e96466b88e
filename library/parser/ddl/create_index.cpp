// CREATE [UNIQUE] INDEX: the index name, ON table, USING method, the key
// list, INCLUDE, WITH (options), WHERE filter and the T-SQL ON filegroup.
#include "parser/ddl/create_index.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/ddl/constraints.h"
#include "parser/ddl/raw_text.h"
#include "parser/ddl/table_options.h"
#include "parser/expressions/expressions.h"
#include "text.h"

namespace tarnwick {

namespace {

bool is_name_kind(TokenType t) {
  return t == TokenType::Identifier || t == TokenType::QuotedIdentifier || t == TokenType::Var;
}

// A key part reduces to a plain column when it is a name: a Column keeps
// its name (its table qualifier says nothing in an index key).
std::optional<ast::Identifier> plain_column(const Expression& e) {
  if (const auto* id = e.get_if<Kind::Identifier>()) return *id;
  if (const auto* col = e.get_if<Kind::Column>()) return col->name;
  return std::nullopt;
}

// A MySQL key list: plain columns when every part is a bare name without a
// prefix length, else the key parts unchanged.
void key_parts_to_index_columns(std::vector<ast::IndexKeyPart> parts, ast::CreateIndex& ix) {
  for (const auto& part : parts) {
    if (!part.expression.is(Kind::Identifier) || part.prefix_length) {
      ix.key_parts = std::move(parts);
      return;
    }
  }
  for (auto& part : parts) {
    ast::IndexColumn c;
    c.column = part.expression.get<Kind::Identifier>();
    c.desc = part.desc;
    c.asc = part.asc;
    c.nulls_first = part.nulls_first;
    c.opclass = std::move(part.opclass);
    ix.columns.push_back(std::move(c));
  }
}

// MySQL's key prefix name(10), read as a call of one whole number: the
// column's name and the prefix's length.
void prefix_of_column(ast::IndexKeyPart& part) {
  const auto* call = part.expression.get_if<Kind::Function>();
  if (!call || call->quoted || !call->qualified_name.empty() || call->args.size() != 1 || call->distinct)
    return;
  const auto* number = call->args[0].get_if<Kind::Literal>();
  const auto* digits = number ? std::get_if<ast::Literal::Number>(&number->value) : nullptr;
  if (!digits || !all_digits(digits->_0)) return;
  std::string length = digits->_0;
  part.expression = parser_detail::identifier_node(make_identifier(call->name));
  part.prefix_length = std::move(length);
}

void append_name(const Parser& p, std::string& out, const ast::Identifier& id) {
  if (id.quoted) {
    append_quoted_name(p, out, id.name);
  } else {
    out += id.name;
  }
}

// ClickHouse CREATE INDEX without a parenthesised key: the statement kept as
// text, strings and quoted names written back through the quoting routines.
// IF NOT EXISTS and the table's database are kept too.
Expression clickhouse_raw_index(Parser& p, const ast::CreateIndex& ix) {
  std::string text = ix.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
  if (ix.if_not_exists) text += "IF NOT EXISTS ";
  if (!ix.name.name.empty()) {
    append_name(p, text, ix.name);
    text += ' ';
  }
  text += "ON ";
  if (ix.table.catalog) {
    append_name(p, text, *ix.table.catalog);
    text += '.';
  }
  if (ix.table.schema) {
    append_name(p, text, *ix.table.schema);
    text += '.';
  }
  append_name(p, text, ix.table.name);
  while (!p.at_end() && !p.check(TokenType::Semicolon) && !p.check(TokenType::Eof)) {
    text += ' ';
    append_token_sql(p, text, p.peek());
    p.bump();
  }
  ast::ThisTextRecord c;
  c.this_ = std::move(text);
  return Expression::make<Kind::Command>(std::move(c));
}

}  // namespace

Result<std::vector<ast::IndexKeyPart>> parse_index_elements(Parser& p) {
  std::vector<ast::IndexKeyPart> parts;
  for (;;) {
    ast::IndexKeyPart part;
    TW_TRY(part.expression, parse_expression_stacked(p));
    if (!p.at_end() && is_name_kind(p.peek_type())) {
      std::string opclass = token_sql(p, p.peek());
      p.bump();
      while (p.match(TokenType::Dot)) {
        opclass += '.';
        if (!p.at_end() && (is_name_kind(p.peek_type()) || p.check_identifier_like())) {
          opclass += token_sql(p, p.peek());
          p.bump();
        }
      }
      part.opclass = std::move(opclass);
    }
    if (p.match(TokenType::Asc)) {
      part.asc = true;
    } else if (p.match(TokenType::Desc)) {
      part.desc = true;
    }
    if (p.match(TokenType::Nulls)) {
      if (p.match(TokenType::First)) {
        part.nulls_first = true;
      } else if (p.match(TokenType::Last)) {
        part.nulls_first = false;
      }
    }
    parts.push_back(std::move(part));
    if (!p.match(TokenType::Comma)) break;
  }
  return parts;
}

Result<Expression> parse_create_index(Parser& p, bool unique, std::optional<std::string> kind) {
  TW_CHECK(p.expect(TokenType::Index));
  ast::CreateIndex ix;
  ix.unique = unique;
  ix.concurrently = p.match_identifier("CONCURRENTLY");
  bool named = true;
  if (p.check(TokenType::If) && p.check_next(TokenType::Not) && p.peek_type_at(2) == TokenType::Exists) {
    p.position += 3;
    ix.if_not_exists = true;
    if (p.check(TokenType::On)) {
      ix.name = make_identifier("");
      named = false;
    }
  }
  if (named) {
    TW_TRY(ix.name, expect_plain_identifier(p));
  }
  TW_CHECK(p.expect(TokenType::On));
  // Hive writes ON TABLE name.
  if (p.check(TokenType::Table) && is_name_kind(p.peek_type_at(1))) p.bump();
  TW_TRY(ix.table, parse_table_ref(p));
  if (p.match(TokenType::Using)) {
    TW_TRY(ix.using_, expect_plain_identifier_name(p));
  }
  if (p.match(TokenType::LParen)) {
    if (p.features().string_key_names_and_key_parts) {
      TW_TRY(auto parts, parse_index_column(p));
      key_parts_to_index_columns(std::move(parts), ix);
    } else {
      TW_TRY(auto parts, parse_index_elements(p));
      if (p.features().index_key_prefix_lengths) {
        for (auto& part : parts) prefix_of_column(part);
      }
      // Plain names become columns; any other expression keeps the whole
      // list as key parts, so that the expression is not lost.
      bool all_names = true;
      for (const auto& part : parts)
        all_names = all_names && plain_column(part.expression).has_value() && !part.prefix_length;
      if (all_names) {
        for (auto& part : parts) {
          ast::IndexColumn c;
          c.column = *plain_column(part.expression);
          c.desc = part.desc;
          c.asc = part.asc;
          c.nulls_first = part.nulls_first;
          c.opclass = std::move(part.opclass);
          ix.columns.push_back(std::move(c));
        }
      } else {
        ix.key_parts = std::move(parts);
      }
    }
    TW_CHECK(p.expect(TokenType::RParen));
  } else if (kind && kind->find("COLUMNSTORE") != std::string::npos) {
    // A columnstore index covers the whole table: no key list.
  } else if (p.features().engine_codec_and_projection_ddl) {
    return clickhouse_raw_index(p, ix);
  } else {
    TW_CHECK(p.expect(TokenType::LParen));
  }
  ix.clustered = std::move(kind);
  if (p.match_identifier("INCLUDE")) {
    TW_CHECK(p.expect(TokenType::LParen));
    for (;;) {
      TW_TRY(ast::Identifier column, expect_plain_identifier(p));
      ix.include_columns.push_back(std::move(column));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  if (p.check(TokenType::With) && p.check_next(TokenType::LParen)) {
    p.bump();
    TW_TRY(ix.with_options, parse_with_property_list(p));
  }
  if (p.match(TokenType::Where)) {
    TW_TRY(ix.where_clause, parse_expression_stacked(p));
  }
  if (p.match(TokenType::On)) {
    TW_TRY(std::string filegroup, p.next_token_text());
    if (p.match(TokenType::LParen)) {
      filegroup += '(';
      for (;;) {
        if (p.at_end() || p.check(TokenType::Eof)) return p.error_at_current("Unexpected end of input");
        const Token& t = p.peek();
        if (t.token_type == TokenType::QuotedIdentifier) {
          filegroup += '[';
          for (char ch : t.text()) {
            filegroup += ch;
            if (ch == ']') filegroup += ']';
          }
          filegroup += ']';
        } else {
          filegroup += t.text();
        }
        p.bump();
        if (!p.match(TokenType::Comma)) break;
        filegroup += ", ";
      }
      TW_CHECK(p.expect(TokenType::RParen));
      filegroup += ')';
    }
    ix.on_filegroup = std::move(filegroup);
  }
  return Expression::make<Kind::CreateIndex>(std::move(ix));
}

}  // namespace tarnwick
