// Predicates: IS, IS [NOT] NULL / TRUE / FALSE, [NOT] BETWEEN, [NOT] EXISTS,
// ANY / ALL, SIMILAR TO, the case-insensitive regular-expression match,
// MEMBER OF, OVERLAPS and the boolean literal.
#pragma once

#include <string_view>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_is(Generator& g, const Rec<Kind::Is>& node);
Status generate_is_null(Generator& g, const Rec<Kind::IsNull>& node);
Status generate_is_true(Generator& g, const Rec<Kind::IsTrue>& node);
Status generate_is_false(Generator& g, const Rec<Kind::IsFalse>& node);
Status generate_between(Generator& g, const Rec<Kind::Between>& node);
Status generate_exists(Generator& g, const Rec<Kind::Exists>& node);
// `keyword` is "ANY" or "ALL".
Status generate_quantified_expr(Generator& g, std::string_view keyword, const Rec<Kind::Any>& node);
Status generate_similar_to(Generator& g, const Rec<Kind::SimilarTo>& node);
Status generate_regexp_i_like(Generator& g, const Rec<Kind::RegexpILike>& node);
Status generate_member_of(Generator& g, const Rec<Kind::MemberOf>& node);
Status generate_overlaps(Generator& g, const Rec<Kind::Overlaps>& node);
Status generate_boolean(Generator& g, const Rec<Kind::Boolean>& node);

}  // namespace tarnwick
