/*
 * Copies the rows of one old lines table onto documents that are already migrated, giving each row
 * a new id and a position in its document. Rows are read sorted by document where the old base
 * allows it, so the header is looked up only when the number changes. A row is then written either
 * as plain text with zero amounts or as an article line with its price, tax and cost. Both inserts
 * are filled by index and share the line id; the id counter and the documents live in the state
 * kept by the context, so several tables can follow one another.
 */
#include "migration/LignesDocuments.h"

#include "platform/mdb/BaseAccess.h"

#include <cmath>

namespace zov {

namespace {

// The narrower of the rule's width and the dossier's column.
constexpr int LargeurReference = 40;
constexpr int LargeurCodeTva = 10;

// Rounds to four decimals, halves away from zero: 1.23456 becomes 1.2346.
double Arrondi4(double x) { return std::round(x * 10000.0) / 10000.0; }
Monnaie Montant4(double x) { return Monnaie::DepuisDouble(Arrondi4(x)); }

Monnaie Abs(Monnaie m) { return m < Monnaie() ? -m : m; }

// The letters that carry a price. The comparison is exact, so the caller passes the type in
// capitals; any other letter, or none, makes a text line.
bool EstChiffree(const QString& type) { return type == u"M" || type == u"P" || type == u"R" || type == u"F"; }

} // namespace

// The column list, the :p numbers and the type list go in the same order, and ReprendreLignes
// fills the values by these same indexes. A column added in the middle shifts all of them.
std::unique_ptr<TxIns> InsertionLignes()
{
    return std::make_unique<TxIns>(
        QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_LIGNE, ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, REFERENCE, LIBELLE, QUANTITE, UNITE, "
                       "PRIX_UNITAIRE_HT, REMISE, CODE_TVA, TAUX_TVA, MONTANT_HT, MONTANT_TVA, MONTANT_TTC, PRIX_REVIENT, ID_DEPOT, COMPTE_VENTE, "
                       "PRIX_ACHAT) VALUES (:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10, :p11, :p12, :p13, :p14, :p15, :p16, :p17, "
                       ":p18, :p19)"),
        QVector<TxTypeParam>{tpGrandEntier, tpGrandEntier, tpEntier, tpTexte,   tpEntier,  tpTexte,   tpTexte,   tpReel,   tpTexte,  tpMontant,
                             tpReel,        tpTexte,       tpReel,   tpMontant, tpMontant, tpMontant, tpMontant, tpEntier, tpTexte, tpMontant});
}

std::unique_ptr<TxIns> InsertionIngredients(TxIns& lignes)
{
    auto i = std::make_unique<TxIns>(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES_RIVURA (ID_LIGNE, INGREDIENT) VALUES (:p0, :p1)"),
                                     QVector<TxTypeParam>{tpGrandEntier, tpBooleen});
    // The rows of this insert carry the ID_LIGNE of rows given to the other one, hence the link.
    // It is a plain pointer: lignes has to outlive the object returned.
    i->Avant = &lignes;
    return i;
}

void ReprendreLignes(TxContexte& c, const TxPaireDocuments& paire, TxIns& ins, TxIns& insIngredients)
{
    TxSource& s = c.Source;
    TxRapport& r = c.Rapport;
    const QString gestion = s.Gestion();
    const QString& table = paire.Lignes;
    // An old base without this table is passed over without a word in the journal from here.
    if (!s.ATable(gestion, table))
        return;
    TxEtatDocuments& e = EtatDocuments(c);
    r.Avancer(table, true);
    std::unique_ptr<TxLecteur> l;
    bool trie = true;
    try {
        QStringList cles;
        // The sort names only the columns this table really has.
        for (const QString& k : {QStringLiteral("CodeFacture"), QStringLiteral("NumeroLigne")})
            if (s.AColonne(gestion, table, k))
                cles << k;
        l = s.Lire(gestion, TxRequeteAccess(table).Trier(cles), table);
    } catch (const EAccess& x) {
        // The read starts over without a sort. From here rows of one document may be scattered,
        // which is why trie also changes how positions are given.
        r.Noter(QStringLiteral("  %s : lignes que l'ancien logiciel ne sait pas trier (%s), lues dans l'ordre de la table"), {table, x.Message()});
        l = s.Lire(gestion, TxRequeteAccess(table), table);
        trie = false;
    }
    QString precedent;
    bool premier = true;
    const TxPiece* piece = nullptr;
    int32_t position = 0;
    QHash<int64_t, int32_t> dernieres; // unsorted: last position given per document
    QSet<QString> signales;
    int64_t auTemps = 0, sansArticle = 0;
    for (; !l->Fin(); l->Suivant()) {
        const QString numero = xMajuscules(l->S(QStringLiteral("CodeFacture")));
        // premier is needed because an empty number on the first row equals the empty precedent,
        // and the lookup would be skipped.
        if (premier || numero != precedent) {
            premier = false;
            precedent = numero;
            piece = nullptr;
            position = 0;
            // The letters are tried in the order of the pair and the first header found wins.
            // piece points into e.Pieces, so that table must not gain or lose entries during the
            // loop.
            for (const QChar lettre : paire.Lettres) {
                auto it = e.Pieces.constFind(ClePiece(QString(lettre), numero));
                if (it != e.Pieces.constEnd()) {
                    piece = &*it;
                    break;
                }
            }
            // Unsorted rows can bring the same number back later; the set keeps the warning to one
            // per document, while each row is still counted.
            if (!piece && !signales.contains(numero)) {
                signales.insert(numero);
                r.Avertir(xFormat(QStringLiteral("%s : lignes du document %s, absent des en-têtes de l'ancien logiciel : non reprises"),
                                  {table, l->S(QStringLiteral("CodeFacture"))}));
            }
        }
        if (!piece) {
            c.Nb.Ajouter(QStringLiteral("lignes sans en-tete"));
            continue;
        }
        const int32_t numeroLigne = l->E(QStringLiteral("NumeroLigne"));
        // Sorted rows are simply renumbered: old numbers 2, 5, 9 become 1, 2, 3. Unsorted rows
        // keep their old number unless it does not pass the last one given: 3, 1, 7 become 3, 4,
        // 7. Either way no position is used twice in a document.
        if (trie)
            position += 1;
        else {
            int32_t& derniere = dernieres[piece->Id];
            position = std::max(numeroLigne, derniere + 1);
            derniere = position;
        }

        QString libelle = l->T(QStringLiteral("LibelleLigne"));
        const QString suite = l->S(QStringLiteral("LibelleLigneSuite"));
        if (!suite.isEmpty())
            libelle = (libelle + u' ' + suite).trimmed();
        const QString description = l->T(QStringLiteral("Description"));
        if (!description.isEmpty())
            libelle = (libelle + QStringLiteral("\r\n") + description).trimmed();

        const QString type = xMajuscules(l->S(QStringLiteral("TypeLigne")));
        const QString code = l->S(QStringLiteral("CodeArticle"));
        const QString numeroLu = l->S(QStringLiteral("CodeFacture"));
        // The id is taken here but the counter moves only after the row is handed over, so rows
        // skipped above use none.
        const int64_t id = e.ProchainIdLigne;
        ins.Entier(0, id);
        ins.Entier(1, piece->Id);
        ins.Entier(2, position);
        bool ingredient = false;
        // Text lines keep their place in the document but carry no article, tax code or amount;
        // every index is still filled. An empty label makes the line VIDE instead of TEXTE.
        if (!EstChiffree(type)) {
            ins.Chaine(3, libelle.isEmpty() ? QStringLiteral("VIDE") : QStringLiteral("TEXTE"), 10);
            ins.Rien(4);
            ins.Rien(5);
            ins.Chaine(6, libelle, 2000);
            ins.Reel(7, 0);
            ins.Rien(8);
            ins.Montant(9, Monnaie());
            ins.Reel(10, 0);
            ins.Rien(11);
            ins.Reel(12, 0);
            for (int i = 13; i <= 16; ++i)
                ins.Montant(i, Monnaie());
            ins.Rien(17);
            ins.Rien(18);
            ins.Montant(19, Monnaie());
            const Monnaie montant = l->C(QStringLiteral("TotalLigneHT"));
            // The row's amount is not carried over, so the warning is the only trace of it.
            if (!montant.EstNul())
                r.Avertir(xFormat(QStringLiteral("%s %s ligne %d : ligne de texte avec un montant (%s), reprise en texte"),
                                  {table, numeroLu, QString::number(numeroLigne), xFormaterMontant(montant)}));
            c.Nb.Ajouter(QStringLiteral("lignes de texte"));
        } else {
            int32_t idArticle = 0;
            // Type R has no article to look for: its id stays 0 and its reference is left empty
            // further down.
            if (type != u"R") {
                const TxArticleRepris* a = c.Article(type + u'|', code);
                if (!a) {
                    ++sansArticle;
                    r.Avertir(xFormat(QStringLiteral("%s %s ligne %d : article %s absent de la bibliothèque, ligne reprise sans article"),
                                      {table, numeroLu, QString::number(numeroLigne), code}));
                } else {
                    idArticle = a->Id;
                    // The library's label serves only when the old line had none of its own.
                    if (libelle.isEmpty())
                        libelle = a->Libelle;
                }
            }
            const Monnaie ht = l->C(QStringLiteral("TotalLigneHT"));
            const double prix = l->N(QStringLiteral("PrixVente"));
            const double remise = l->N(QStringLiteral("Remise"));
            double quantite = l->N(QStringLiteral("Quantite"));
            if (type == u"M") {
                const double temps = l->N(QStringLiteral("Temps Facture"));
                // The invoiced time replaces the quantity only if it alone explains the old
                // amount. With quantity 1, time 1.5, price 60, no discount and a total of 90, time
                // gives 90 and quantity gives 60, so 1.5 is kept. When both fit, or neither does,
                // the quantity stays. The tolerance lets a one-cent gap through.
                if (temps != 0 && std::fabs(temps - quantite) >= 0.001) {
                    const Monnaie tolerance = Monnaie::DepuisDouble(0.011);
                    const Monnaie avecTemps = xArrondirCentime((1 - remise / 100) * (temps * prix));
                    const Monnaie avecQuantite = xArrondirCentime((1 - remise / 100) * (prix * quantite));
                    if (Abs(avecTemps - ht) <= tolerance && Abs(avecQuantite - ht) > tolerance) {
                        quantite = temps;
                        ++auTemps;
                    }
                }
            }
            // The tax is worked out from the old net amount, not from price times quantity: 100.00
            // at 20 gives 20.00, and the gross is the sum, 120.00. A document without VAT forces
            // the rate to 0, whatever the line says.
            const double taux = piece->SansTva ? 0 : l->N(QStringLiteral("TauxTVA"));
            const Monnaie tva = xArrondirCentime(ht.VersDouble() * taux / 100.0);
            const double pamp = l->N(QStringLiteral("PAMP"));
            const double derPa = l->N(QStringLiteral("DerPA"));
            ins.Chaine(3, QStringLiteral("ARTICLE"), 10);
            ins.Entier(4, idArticle, true);
            ins.Chaine(5, type == u"R" ? QString() : code, LargeurReference);
            ins.Chaine(6, libelle, 2000);
            ins.Reel(7, Arrondi4(quantite));
            ins.Chaine(8, type == u"M" ? QStringLiteral("H") : QStringLiteral("U"), 20);
            ins.Montant(9, Montant4(prix));
            ins.Reel(10, Arrondi4(remise));
            ins.Chaine(11, c.CodeTva(taux), LargeurCodeTva);
            ins.Reel(12, taux);
            ins.Montant(13, ht);
            ins.Montant(14, tva);
            ins.Montant(15, ht + tva);
            // The cost is PAMP when it is above zero, otherwise DerPA; the purchase price at index
            // 19 is DerPA in both cases.
            ins.Montant(16, Montant4(pamp > 0 ? pamp : derPa));
            ins.Entier(17, type == u"P" ? c.IdDepot : 0, true);
            ins.Chaine(18, l->S(QStringLiteral("CompteVente")), 20);
            ins.Montant(19, Montant4(derPa));
            c.Nb.Ajouter(QStringLiteral("lignes ") + type);
            ingredient = l->B(QStringLiteral("Gestion Peinture"));
        }
        const QString cleImmat = xCleAlphanum(l->S(QStringLiteral("Immat")));
        // Compared only when both sides have a plate. A difference is reported and the line stays
        // on its document.
        if (!cleImmat.isEmpty() && !piece->CleImmat.isEmpty() && cleImmat != piece->CleImmat)
            r.Avertir(xFormat(QStringLiteral("%s %s ligne %d : la ligne porte une autre plaque que le document"),
                              {table, numeroLu, QString::number(numeroLigne)}));
        ins.Suivante();
        // Comes after the line itself, whose id it repeats.
        if (ingredient) {
            insIngredients.Entier(0, id);
            insIngredients.Booleen(1, true);
            insIngredients.Suivante();
            c.Nb.Ajouter(QStringLiteral("lignes de peinture (ingredients)"));
        }
        ++e.ProchainIdLigne;
        ++e.NbLignes;
        if (l->Nb() % 2000 == 0)
            r.Avancer(xFormat(QStringLiteral("%s : %s"), {table, xFormaterEntier(l->Nb())}));
    }
    l->Fermer();
    // The lines go before the ingredients, which refer to them.
    ins.Poser();
    insIngredients.Poser();
    s.Classer(gestion, table, QStringLiteral("lignes des documents de vente"), true);
    r.Noter(QStringLiteral("  %s : %d lignes de main-d'oeuvre prennent le temps facturé pour quantité ; %d sans article"),
            {table, QString::number(auTemps), QString::number(sansArticle)});
    c.Nb.Ajouter(QStringLiteral("main-d'oeuvre au temps facture"), auTemps);
}

} // namespace zov
