#pragma once
// A third party's principal billing address, which gives the name its
// lists and files show, read among that party's own addresses.
#include <QString>

namespace zov {

// The sub-select of what that address gives for the party whose id is the
// expression idTiers (« T.ID_TIERS »), its first such address by id;
// colonne is what it reads of it (A.NOM, NULLIF(TRIM(A.NOM), ''),
// A.ID_ADRESSE…), A its alias.
// Its first by id « + 0 »: sorted among the party's few addresses through
// their party's index, where the order of the key alone makes the engine
// walk the key index of every address of the dossier, row after row.
QString SqlAdresseFacturation(const QString& idTiers, const QString& colonne = QStringLiteral("A.NOM"));

} // namespace zov
