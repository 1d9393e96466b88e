// CREATE TRIGGER.
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"

namespace tarnwick {

namespace {

// Puts the space before the word and none after it. A name or expression that follows therefore
// needs its own write_space, while another call to word does not.
void word(Generator& g, std::string_view text) {
  write_space(g);
  write_keyword(g, text);
}

void referencing_name(Generator& g, std::string_view text, const std::optional<ast::Identifier>& name) {
  if (!name) return;
  word(g, text);
  write_space(g);
  generate_identifier(g, *name);
}

void write_event(Generator& g, const ast::TriggerEvent& e) {
  if (e.is<ast::TriggerEvent::Insert>()) {
    write_keyword(g, "INSERT");
  } else if (const auto* u = e.get_if<ast::TriggerEvent::Update>()) {
    write_keyword(g, "UPDATE");
    // The outer optional tells a plain UPDATE from one with a column list: unset gives UPDATE, and
    // columns a and b give UPDATE OF a, b.
    if (u->_0) {
      word(g, "OF");
      if (!u->_0->empty()) {
        write_space(g);
        write_names(g, *u->_0);
      }
    }
  } else if (e.is<ast::TriggerEvent::Delete>()) {
    write_keyword(g, "DELETE");
  } else {
    // TRUNCATE is what remains once the other three are ruled out, so a new event kind needs a
    // branch above this one.
    write_keyword(g, "TRUNCATE");
  }
}

}  // namespace

Status generate_create_trigger(Generator& g, const ast::CreateTrigger& t) {
  write_keyword(g, "CREATE");
  // OR ALTER wins if both flags are set; the two are never written together.
  if (t.or_alter) {
    word(g, "OR ALTER");
  } else if (t.or_replace) {
    word(g, "OR REPLACE");
  }
  if (t.constraint) word(g, "CONSTRAINT");
  word(g, "TRIGGER");
  write_space(g);
  generate_identifier(g, t.name);
  switch (t.timing) {
    case ast::TriggerTiming::Before:
      word(g, "BEFORE");
      break;
    case ast::TriggerTiming::After:
      word(g, "AFTER");
      break;
    case ast::TriggerTiming::InsteadOf:
      word(g, "INSTEAD OF");
      break;
  }
  bool first = true;
  // Events are joined by OR, not by commas: INSERT OR UPDATE OF price OR DELETE.
  for (const auto& e : t.events) {
    if (!first) word(g, "OR");
    first = false;
    write_space(g);
    write_event(g, e);
  }
  word(g, "ON");
  write_space(g);
  TW_CHECK(write_table_ref_name(g, t.table));
  if (t.referencing) {
    word(g, "REFERENCING");
    // Each name is optional on its own, and those present come out in this fixed order.
    referencing_name(g, "OLD TABLE AS", t.referencing->old_table);
    referencing_name(g, "NEW TABLE AS", t.referencing->new_table);
    referencing_name(g, "OLD ROW AS", t.referencing->old_row);
    referencing_name(g, "NEW ROW AS", t.referencing->new_row);
  }
  // Three states: unset writes nothing, true and false each write their explicit form. Testing
  // only the value would lose a stated NOT DEFERRABLE.
  if (t.deferrable) word(g, *t.deferrable ? "DEFERRABLE" : "NOT DEFERRABLE");
  if (t.initially_deferred) {
    word(g, "INITIALLY");
    word(g, *t.initially_deferred ? "DEFERRED" : "IMMEDIATE");
  }
  if (t.for_each) {
    word(g, "FOR EACH");
    word(g, *t.for_each == ast::TriggerForEach::Row ? "ROW" : "STATEMENT");
  }
  if (t.when) {
    word(g, "WHEN");
    write_space(g);
    // The parentheses come from the flag, and both tests must stay in step to keep them balanced.
    if (t.when_paren) write_char(g, '(');
    TW_CHECK(generate_guarded(g, *t.when));
    if (t.when_paren) write_char(g, ')');
  }
  write_space(g);
  if (const auto* block = t.body.get_if<ast::TriggerBody::Block>()) {
    // The body's statements are kept as the source wrote them.
    write_keyword(g, "BEGIN");
    write_space(g);
    write(g, block->_0);
    word(g, "END");
    return {};
  }
  // Any body that is not a block must hold Execute, as the pointer is dereferenced without a test.
  // A third kind of body needs its branch before this line.
  const auto& exec = *t.body.get_if<ast::TriggerBody::Execute>();
  write_keyword(g, "EXECUTE FUNCTION");
  write_space(g);
  TW_CHECK(write_table_ref_name(g, exec.function));
  // The parentheses are part of the call syntax and are written even when there are no arguments.
  write_char(g, '(');
  TW_CHECK(write_list(g, exec.args));
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
