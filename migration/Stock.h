#pragma once
// The stock of the old product taken over: rebuilt at the last instant of
// the year before the migration year, booked as one validated stock-taking,
// then the movements of the migration year replayed one by one through the
// dossier's own stock procedure, each tied where it can be to the migrated
// document line that caused it. Stock left negative comes back to zero by a
// correction of the day, and the step ends by proving that every article's
// stock is its stock-taking plus its movements. Without a movement table
// the stock-taking carries the present quantities, dated now.
#include "migration/Contexte.h"

namespace zov {

// One kept movement of the year.
struct TxMvt {
    int64_t Compteur = 0;
    DateHeure Date;
    int32_t IdArticle = 0;
    double Delta = 0; // signed, 4 decimals: positive enters stock
    QString TypeId;
    QString Identifiant;
    QString Article;
    double Valorisation = 0;
};

// The old kind of a movement's document: the letter under which its
// document was migrated, the dossier's document type and the reason of the
// movement (empty letter and type when it has no document).
void xMotifDuMouvement(const QString& ancien, QString& lettre, QString& typePiece, QString& motif);
// The reason a movement keeps once its direction is known: a reason of the
// other direction becomes "CORRECTION".
QString MotifDansLeSens(const QString& motif, int sens);
// To 4 decimals, halves to even.
double xArrondi4(double x);

void ReprendreStock(TxContexte& contexte);

} // namespace zov
