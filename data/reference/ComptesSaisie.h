#pragma once
// How every screen applies the length a dossier may impose on its
// accounting accounts: the mention that account captions carry and the
// adjustment of a typed account. The imposed length is read at each call,
// so a change on the options screen applies at once; a read that fails
// counts as no imposed length.
#include <QString>

namespace zov {

// " (11)" when the dossier imposes 11 characters; empty when it imposes none.
QString MentionLongueurCompte();
// Trimmed; completed with "0" on the right up to the imposed length when
// shorter; never cut, its case kept.
QString AjusterCompte(const QString& texte);

} // namespace zov
