/*
 * Rebuilds the totals of each old document from its lines and accounts for the cents by which they
 * differ from the old ones. CalculerLignes sums the lines of a table into the state held by
 * EtatDocuments, by document and by VAT rate. CalculerTotaux receives one such sum with the
 * document's header row, adds the footer amounts, works out VAT and total, and files a row in
 * EcartsCentimes when the result departs from the old figures. RapporterEcartsCentimes comes last:
 * it turns those rows into summary lines and a CSV file, and needs the payments already saved in
 * the dossier.
 */
#include "migration/TotauxDocuments.h"

#include "core/Connexion.h"
#include "core/FormatNombre.h"

#include <cmath>

namespace zov {

namespace {

// Stands between table and document code in the keys of CalculsLignes, so that documents of two
// tables with the same code stay apart.
const QString Sep = QStringLiteral("|");

Monnaie Abs(Monnaie m) { return m < Monnaie() ? -m : m; }

// Ten cents.
constexpr Monnaie DixCentimes = Monnaie::DepuisUnites(Monnaie::Echelle / 10);

// The endings of the header's amount columns; the empty one stands for the plain name, such as
// "HT1" beside "HT1 Piece".
const QStringList& Suffixes()
{
    static const QStringList l = {QStringLiteral(" Piece"), QStringLiteral(" MO"), QStringLiteral(" Huile"), QString()};
    return l;
}

QString Texte(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Adds an amount to the base of its rate. Taux and Bases run in parallel: the same index is the
// same rate, so both must grow together.
void AjouterBase(TxCalcul& calcul, Monnaie montant, double taux)
{
    // A zero amount must not register its rate, or TauxMaximal could pick a rate that no amount of
    // the document bears.
    if (montant.EstNul())
        return;
    // Rates are compared with a tolerance because they are floating-point: 20 and 20.00005 share
    // one base, 5.5 and 20 do not.
    for (qsizetype i = 0; i < calcul.Taux.size(); ++i)
        if (std::fabs(calcul.Taux[i] - taux) <= 0.0001) {
            calcul.Bases[i] += montant;
            return;
        }
    calcul.Taux << taux;
    calcul.Bases << montant;
}

// Gives 0 when there is no base or when the rates are all zero; CalculerTotaux takes that as "no
// rate known".
double TauxMaximal(const TxCalcul& calcul)
{
    double m = 0;
    for (double t : calcul.Taux)
        m = std::max(m, t);
    return m;
}

// Reads the whole table once and spreads the amounts over the documents, which spares a query per
// document.
void CalculerLignes(TxContexte& c, const QString& table)
{
    TxSource& s = c.Source;
    if (!s.ATable(s.Gestion(), table))
        return;
    c.Rapport.Avancer(table + QStringLiteral(" : totaux"), true);
    QStringList colonnes;
    // Only columns the table has are asked for, so that an older table lacking one can still be
    // read.
    for (const char* n : {"CodeFacture", "TypeLigne", "TotalLigneHT", "TauxTVA"})
        if (s.AColonne(s.Gestion(), table, Texte(n)))
            colonnes << Texte(n);
    TxEtatDocuments& e = EtatDocuments(c);
    std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(table).Colonnes(colonnes));
    const QString prefixe = table + Sep;
    for (; !l->Fin(); l->Suivant()) {
        const QString type = xMajuscules(l->S(QStringLiteral("TypeLigne")));
        // Lines of another type, or with none, add nothing to the totals.
        if (type != u"M" && type != u"P" && type != u"R" && type != u"F")
            continue;
        // Creates the entry at the first line of a document. The code is upper-cased here, so a
        // lookup has to build its key the same way, for example "Facture|F12".
        TxCalcul& calcul = e.CalculsLignes[prefixe + xMajuscules(l->S(QStringLiteral("CodeFacture")))];
        const Monnaie ht = l->C(QStringLiteral("TotalLigneHT"));
        calcul.HtLignes += ht;
        AjouterBase(calcul, ht, l->N(QStringLiteral("TauxTVA")));
    }
    l->Fermer();
}

// Notes once which total columns the table has, so that CalculerTotaux can run on each row without
// probing names.
TxColonnesTotaux::TxColonnesTotaux(const TxLecteur& l)
{
    for (int chiffre = 0; chiffre <= 9; ++chiffre)
        for (const QString& suffixe : Suffixes()) {
            const QString ht = QStringLiteral("HT") + QString::number(chiffre) + suffixe;
            if (l.A(ht))
                Ht << ht;
            const QString tva = QStringLiteral("TVA") + QString::number(chiffre) + suffixe;
            // HT0 is summed like the others, but no TVA0 is looked for: the VAT columns start at
            // 1.
            if (chiffre > 0 && l.A(tva))
                Tva << tva;
        }
    CalculTva = l.A(QStringLiteral("CalCulTva"));
    Peinture = l.A(QStringLiteral("Montant Peint"));
    IngredientsPeinture = l.A(QStringLiteral("MontantIngrPeint"));
    Divers = l.A(QStringLiteral("DiversTTC"));
    TauxPort = l.A(QStringLiteral("TauxTvaPort"));
    TauxFrais = l.A(QStringLiteral("TauxTvaFraisFacturation"));
    TauxPeinture = l.A(QStringLiteral("TauxTvaPeinture"));
}

// Works in a fixed order: old figures, footer amounts and their rates, unbilled paint, new totals,
// rounding, then the row for the list of differences. Each step reads what the one before may have
// changed.
TxTotauxPiece CalculerTotaux(TxContexte& c, const TxLecteur& l, const TxColonnesTotaux& k, const QString& type, const QString& numero,
                             DateHeure datePiece, int64_t idPiece, const TxCalcul& lignes)
{
    TxEtatDocuments& e = EtatDocuments(c);
    TxTotauxPiece t;
    const bool cession = type == u"CESINT";
    for (const QString& n : k.Ht)
        t.HtAncien += l.C(n);
    for (const QString& n : k.Tva)
        t.TvaAncien += l.C(n);
    t.TtcAncien = l.C(QStringLiteral("TotalTTC"));
    // An internal transfer has its old net taken from its total and no old VAT, whatever the
    // header columns say.
    if (cession) {
        t.HtAncien = t.TtcAncien;
        t.TvaAncien = Monnaie();
    }
    // A copy, because the footer amounts are added to its bases while the caller's sum of the
    // lines stays as it was.
    TxCalcul calcul = lignes;
    t.HtLignes = calcul.HtLignes;
    // Without the CalCulTva column VAT applies; with it, an unticked box means no VAT.
    t.SansTva = cession || (k.CalculTva && !l.B(QStringLiteral("CalCulTva")));

    t.Port = l.C(QStringLiteral("PortHT"));
    t.Frais = l.C(QStringLiteral("FraisFacturationHT"));
    if (k.Peinture)
        t.Peinture = l.C(QStringLiteral("Montant Peint"));
    else if (k.IngredientsPeinture)
        t.Peinture = l.C(QStringLiteral("MontantIngrPeint"));
    if (k.Divers)
        t.Divers = l.C(QStringLiteral("DiversTTC"));

    // Taken before the footer bases are added, so it reflects the lines alone.
    const double maximal = TauxMaximal(calcul);
    // Rate of a footer amount: its own when positive, else the highest of the lines, else 20. With
    // lines at 5.5 and 20, carriage without a rate gets 20; with lines at 5.5 only, it gets 5.5.
    const auto tauxDe = [&](bool present, const QString& nom) {
        if (present) {
            const double v = l.N(nom);
            if (v > 0)
                return v;
        }
        return maximal > 0 ? maximal : 20.0;
    };
    t.TauxPort = tauxDe(k.TauxPort, QStringLiteral("TauxTvaPort"));
    t.TauxFrais = tauxDe(k.TauxFrais, QStringLiteral("TauxTvaFraisFacturation"));
    t.TauxPeinture = tauxDe(k.TauxPeinture, QStringLiteral("TauxTvaPeinture"));

    // Paint the old TTC does not hold was never invoiced.
    if (!t.Peinture.EstNul() && Abs(t.TtcAncien - (t.HtAncien + t.Port + t.Frais + t.Divers + t.TvaAncien)) <= DixCentimes) {
        t.Peinture = Monnaie();
        c.Nb.Ajouter(QStringLiteral("ingredients non factures"));
    }
    // Kept because the rounding below may change t.Divers, while HtSource must show the old
    // amount.
    const Monnaie divers = t.Divers;
    t.HtNet = t.HtLignes + t.Port + t.Frais + t.Peinture + t.Divers;
    AjouterBase(calcul, t.Port, t.TauxPort);
    AjouterBase(calcul, t.Frais, t.TauxFrais);
    AjouterBase(calcul, t.Peinture, t.TauxPeinture);
    // Already includes its tax, hence the zero rate: it counts in the net and in the total, and
    // adds no VAT.
    AjouterBase(calcul, t.Divers, 0);
    // Rounded once per rate on the whole base. Two amounts of 10.03 at 20 % give 20.06 and 4.01 of
    // VAT, where rounding each would give 4.02.
    if (!t.SansTva)
        for (qsizetype i = 0; i < calcul.Taux.size(); ++i)
            t.Tva += xArrondirCentime(calcul.Bases[i].VersDouble() * calcul.Taux[i] / 100.0);
    t.Ttc = t.HtNet + t.Tva;

    // The old product's rounding becomes a footer line without VAT: on any
    // document within ten cents, on the recent ones whatever it is.
    if (t.HtLignes == t.HtAncien && !t.SansTva && t.Ttc != t.TtcAncien) {
        const DateHeure depuis = DateHeure::Depuis(c.DateReprise.Annee() - 1, 1, 1);
        // Old minus new: an old total of 120.00 against 120.01 puts -0.01 in the footer and in the
        // net. VAT is untouched, and the totals now agree, so no row is filed below.
        const Monnaie ecart = t.TtcAncien - t.Ttc;
        if (Abs(ecart) <= DixCentimes || datePiece >= depuis) {
            t.Divers += ecart;
            t.HtNet += ecart;
            t.Ttc = t.TtcAncien;
            c.Nb.Ajouter(QStringLiteral("arrondis du TTC en remise"));
            c.Rapport.Noter(QStringLiteral("  %s %s : arrondi du TTC de l'ancien logiciel (%s) mis en ligne libre du pied, sans TVA"),
                            {type, numero, xFormaterMontant(ecart)});
        }
    }
    t.Acompte = l.C(QStringLiteral("Acompte"));
    t.Net = t.Ttc - t.Acompte;

    if (t.Ttc != t.TtcAncien || t.HtLignes != t.HtAncien) {
        TxEcartCentimes r;
        r.IdPiece = idPiece;
        r.TypeZov = type;
        r.Numero = numero;
        r.DatePiece = datePiece;
        r.HtSource = t.HtAncien + t.Port + t.Frais + t.Peinture + divers;
        r.TvaSource = t.TvaAncien;
        r.TtcSource = t.TtcAncien;
        r.HtCalcul = t.HtNet;
        r.TvaCalcul = t.Tva;
        r.TtcCalcul = t.Ttc;
        r.NetCalcul = t.Net;
        // The order of the cases matters: lines that do not match the header explain any other
        // gap, so they are tested first, and VAT rounding is what remains once the rest is ruled
        // out.
        if (t.HtLignes != t.HtAncien) {
            r.Genre = QStringLiteral("lignes et en-tête");
            r.Raison = xFormat(QStringLiteral("les lignes ne font pas le HT de l'en-tête dans l'ancien logiciel (lignes %s, en-tête %s)"),
                               {xFormaterMontant(t.HtLignes), xFormaterMontant(t.HtAncien)});
        } else if (t.SansTva) {
            r.Genre = QStringLiteral("sans TVA");
            r.Raison = QStringLiteral("document sans TVA dans l'ancien logiciel : son TTC n'est pas son HT");
        } else if (t.TtcAncien != r.HtSource + t.TvaAncien) {
            r.Genre = QStringLiteral("TTC arrondi");
            r.Raison = xFormat(QStringLiteral("TTC arrondi dans l'ancien logiciel : %s n'est pas son HT plus sa TVA (%s + %s)"),
                               {xFormaterMontant(t.TtcAncien), xFormaterMontant(r.HtSource), xFormaterMontant(t.TvaAncien)});
        } else {
            r.Genre = QStringLiteral("TVA arrondie par nature");
            r.Raison = QStringLiteral("TVA arrondie par nature (pièces, main-d'oeuvre, huile) dans l'ancien logiciel, une fois par taux dans Zov Rorade");
        }
        e.EcartsCentimes << r;
    }
    // Added for each document, zero or not. The sum is signed, so opposite gaps within a type
    // cancel out.
    e.EcartLignesParType[type] += t.HtLignes - t.HtAncien;
    return t;
}

// Writes an amount with two decimals using whole numbers, without passing through a double.
QString MontantCsv(Monnaie m)
{
    // Halves of a cent away from zero.
    const int64_t u = m.Unites();
    // Negated as unsigned so that even the smallest 64-bit value has a magnitude, then raised by
    // half a cent. If Echelle were 10000, 12350 units plus 50 would give 124 cents, and -12350 the
    // same with its sign.
    const uint64_t a = (u < 0 ? 0 - uint64_t(u) : uint64_t(u)) + uint64_t(Monnaie::Echelle / 200);
    const uint64_t centimesAbs = a / uint64_t(Monnaie::Echelle / 100);
    const int64_t centimes = u < 0 ? -int64_t(centimesAbs) : int64_t(centimesAbs);
    const uint64_t b = centimesAbs;
    // The sign comes from the rounded cents, so a tiny negative amount prints as zero without a
    // minus. Cents are padded: 5 gives "05".
    return (centimes < 0 ? QStringLiteral("-") : QString()) + QString::number(b / 100) + SeparateurDecimal +
           QStringLiteral("%1").arg(b % 100, 2, 10, QLatin1Char('0'));
}

void RapporterEcartsCentimes(TxContexte& c)
{
    TxRapport& r = c.Rapport;
    const int64_t divers = c.Nb.Valeur(QStringLiteral("divers TTC du pied"));
    if (divers > 0)
        r.Dire(xAccorder(divers,
                         QStringLiteral("  Totaux : %s document a une ligne libre du pied sans TVA : le divers TTC de l'ancien logiciel, et "
                                        "pour %s d'entre eux l'arrondi de son TTC mis en remise (le journal le nomme)"),
                         QStringLiteral("  Totaux : %s documents ont une ligne libre du pied sans TVA : le divers TTC de l'ancien logiciel, et "
                                        "pour %s d'entre eux l'arrondi de son TTC mis en remise (le journal les nomme)"),
                         {xFormaterEntier(divers), xFormaterEntier(c.Nb.Valeur(QStringLiteral("arrondis du TTC en remise")))}));
    // c.Documents can be null, which counts as no difference; no file is written in that case.
    const QVector<TxEcartCentimes> ecarts = c.Documents ? c.Documents->EcartsCentimes : QVector<TxEcartCentimes>();
    if (ecarts.isEmpty()) {
        r.Dire(QStringLiteral("  Totaux : chaque document a, au centime, le TTC de l'ancien logiciel."));
        return;
    }
    // Amount allocated per document, as an absolute value so that credit notes compare like
    // invoices. A document absent from the map reads as zero, hence unpaid.
    QHash<int64_t, Monnaie> regle;
    {
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
            "SELECT E.ID_PIECE, SUM(A.MONTANT) FROM PIECES_VENTE_ECHEANCES E JOIN REGLEMENTS_CLIENTS_AFFECTATIONS A ON A.ID_ECHEANCE = E.ID_ECHEANCE "
            "GROUP BY E.ID_PIECE"));
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            regle.insert(q->Champ(0).Entier64(), Abs(q->Champ(1).Devise()));
    }
    QStringList lignes = {QStringLiteral("Type;Numéro;Date;HT ancien logiciel;TVA ancien logiciel;TTC ancien logiciel;HT Zov Rorade;TVA Zov Rorade;"
                                         "TTC Zov Rorade;Écart TTC;Genre;Raison;Réglé;Reste dû")};
    QStringList genres;
    QHash<QString, QPair<int64_t, int64_t>> parGenre;
    int64_t sansReglement = 0;
    for (const TxEcartCentimes& x : ecarts) {
        QStringList f = {x.TypeZov,
                         x.Numero,
                         x.DatePiece.VersDate().toString(QStringLiteral("dd/MM/yyyy")),
                         MontantCsv(x.HtSource),
                         MontantCsv(x.TvaSource),
                         MontantCsv(x.TtcSource),
                         MontantCsv(x.HtCalcul),
                         MontantCsv(x.TvaCalcul),
                         MontantCsv(x.TtcCalcul),
                         MontantCsv(x.TtcCalcul - x.TtcSource),
                         x.Genre,
                         QString(x.Raison).replace(u';', u',')};
        // Tested before the access below, which creates the entry. genres keeps the kinds in the
        // order they are met, which a hash does not.
        if (!parGenre.contains(x.Genre))
            genres << x.Genre;
        // First counts the documents of the kind, second the invoices and credit notes among them
        // without any payment.
        auto& compte = parGenre[x.Genre];
        ++compte.first;
        if (EstFactureOuAvoir(x.TypeZov)) {
            const Monnaie paye = regle.value(x.IdPiece);
            // What is left to pay is the absolute net less the payments: 100 with 40 paid gives 60
            // and "oui", since a part payment already counts as paid here. Other document types
            // leave both fields empty.
            f << (paye.EstNul() ? QStringLiteral("non") : QStringLiteral("oui")) << MontantCsv(Abs(x.NetCalcul) - paye);
            if (paye.EstNul()) {
                ++compte.second;
                ++sansReglement;
            }
        } else
            f << QString() << QString();
        lignes << f.join(u';');
    }
    const QString nom = QStringLiteral("ecarts_centimes_") + c.Maintenant.VersDateHeure().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                        QStringLiteral(".csv");
    xEcrireLignes(c.Source.DossierTravail() + u'/' + nom, lignes, QStringLiteral("La liste des écarts"));
    r.Dire(xAccorder(ecarts.size(),
                     QStringLiteral("  Totaux : %s document n'a pas, au centime, le TTC de l'ancien logiciel ; Zov Rorade refait ses totaux de "
                                    "ses lignes. Liste et raison : %s"),
                     QStringLiteral("  Totaux : %s documents n'ont pas, au centime, le TTC de l'ancien logiciel ; Zov Rorade refait leurs "
                                    "totaux de leurs lignes. Liste et raison : %s"),
                     {xFormaterEntier(ecarts.size()), nom}));
    for (const QString& g : genres)
        r.Dire(QStringLiteral("    ") + g + QStringLiteral(" : ")
               + xAccorder(parGenre[g].first, QStringLiteral("%s document, "), QStringLiteral("%s documents, "),
                           {xFormaterEntier(parGenre[g].first)})
               + xAccorder(parGenre[g].second, QStringLiteral("dont %s facture ou avoir sans règlement"),
                           QStringLiteral("dont %s factures ou avoirs sans règlement"), {xFormaterEntier(parGenre[g].second)}));
    r.Noter(xAccorder(sansReglement, QStringLiteral("  écarts de centimes : %d facture ou avoir sans règlement à regarder"),
                      QStringLiteral("  écarts de centimes : %d factures ou avoirs sans règlement à regarder"),
                      {QString::number(sansReglement)}));
}

} // namespace zov
