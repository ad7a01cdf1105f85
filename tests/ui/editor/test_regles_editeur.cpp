// The editor's widget-free rules on tables: keys, titles, the kind table,
// the editing state, the page layout, the sheet's columns and number texts,
// the slots of the lines and the order of the checks.
#include "ui/editor/ReglesEditeur.h"

#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// A document with nothing but its type set: the other fields keep their defaults, so a new Piece
// has neither number nor name, and each test adds just the fields its rule reads.
TxPieceVente Piece(const char* type)
{
    TxPieceVente p;
    p.TypePiece = QLatin1String(type);
    return p;
}

TEST(ReglesEditeur, TypeDeLaVue)
{
    // Case does not matter, as « achats.factures.fiche » shows, but the « .FICHE » ending does: «
    // VENTES.FACTURES » alone falls back to DEVCLI, the same answer as the empty key.
    const struct {
        const char* Cle;
        const char* Type;
    } cas[] = {
        {"ACHATS.RENVOIS.FICHE", "RMFOU"}, {"achats.factures.fiche", "FACFOU"}, {"VENTES.OR.FICHE", "ORCLI"},
        {"VENTES.CESSIONS.FICHE", "CESINT"}, {"VENTES.AVOIRS.FICHE", "AVOCLI"}, {"VENTES.FACTURES", "DEVCLI"},
        {"", "DEVCLI"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TypeDeLaVue(QLatin1String(c.Cle)), QLatin1String(c.Type)) << c.Cle;
    // The count pins the list of views the editor serves. A view added to or taken from it has to
    // be counted here too, and the down-payment view must stay out of it.
    EXPECT_EQ(ClesVuesEditeur().size(), 13);
    EXPECT_FALSE(ClesVuesEditeur().contains(QStringLiteral("VENTES.ACOMPTES.FICHE")));
}

TEST(ReglesEditeur, FormesDesCles)
{
    // The form and « new » are two separate answers. « 0 », « -3 » and « abc » get the form
    // fcNouvelle without counting as new keys, while a copy or a pending document counts as new
    // under a form of its own.
    const struct {
        const char* Cle;
        // The id comes back as 0 unless the form carries a usable one: « copier:12 » gives 12, «
        // COPIER:x » gives 0 and is still a copy, and « attente:3:99 » gives 0 although it holds
        // two numbers.
        TxFormeCle Forme;
        qint64 Id;
        bool Nouvelle;
    } cas[] = {
        {"", TxFormeCle::fcNouvelle, 0, true},          {"NOUVEAU:7", TxFormeCle::fcNouvelle, 0, true},
        {"0", TxFormeCle::fcNouvelle, 0, false},        {"-3", TxFormeCle::fcNouvelle, 0, false},
        {"abc", TxFormeCle::fcNouvelle, 0, false},      {"42", TxFormeCle::fcStockee, 42, false},
        {"copier:12", TxFormeCle::fcCopie, 12, true},   {"COPIER:x", TxFormeCle::fcCopie, 0, true},
        {"attente:3:99", TxFormeCle::fcAttente, 0, true},
    };
    for (const auto& c : cas) {
        // Starts at -1, which no row expects, so a form that left the out parameter untouched
        // would fail on the next check but one.
        qint64 id = -1;
        EXPECT_EQ(FormeDeCle(QLatin1String(c.Cle), id), c.Forme) << c.Cle;
        EXPECT_EQ(id, c.Id) << c.Cle;
        EXPECT_EQ(EstCleNouvelle(QLatin1String(c.Cle)), c.Nouvelle) << c.Cle;
    }
}

TEST(ReglesEditeur, Titres)
{
    // Not yet stored, the document is titled by its kind and « (nouveau) »; the tab drops that
    // mention and keeps the kind alone.
    TxPieceVente avoir = Piece("AVOCLI");
    EXPECT_EQ(TitreDocument(avoir), QStringLiteral("Avoir (nouveau)"));
    EXPECT_EQ(TitreOngletDocument(avoir), QStringLiteral("Avoir"));

    TxPieceVente f = Piece("FACCLI");
    f.Existant = true;
    // The spaces around the name must be gone from the title, otherwise the separator would be
    // followed by three spaces instead of two.
    f.Facturation.Nom = QStringLiteral(" Garage Lenoir ");
    EXPECT_EQ(TitreDocument(f), QStringLiteral("Facture en brouillon  -  Garage Lenoir"));
    // Once there is a number, it takes the place of « en brouillon » in the title; the name part
    // does not change.
    f.Numero = QStringLiteral("F-12");
    EXPECT_EQ(TitreDocument(f), QStringLiteral("Facture F-12  -  Garage Lenoir"));
    // With no billing name left, the title falls back on the third party's own name rather than
    // ending after the number.
    f.Facturation.Nom.clear();
    f.NomTiers = QStringLiteral("Lenoir SA");
    EXPECT_EQ(TitreDocument(f), QStringLiteral("Facture F-12  -  Lenoir SA"));

    TxPieceVente d = Piece("DEVCLI");
    d.Existant = true;
    d.Numero = QStringLiteral("D-7");
    // The index follows the number after a dot, padded to two digits: D-7 with index 2 reads «
    // D-7.02 ». The tab then shows this text in place of the kind.
    d.Indice = 2;
    EXPECT_EQ(TitreOngletDocument(d), QStringLiteral("D-7.02"));
    EXPECT_EQ(DesignationDocument(d).EnTete(), QStringLiteral("La fiche du devis"));
}

TEST(ReglesEditeur, DocumentsIssus)
{
    // The first four documents are named and the others only counted: six give four names and « et
    // 2 autres », because 6 - 4 = 2.
    const QStringList six{"Facture F1", "Facture F2", "Avoir A1", "Facture F3", "Facture (brouillon)", "Facture F4"};
    EXPECT_EQ(TexteDesIssus(six), QStringLiteral("Facture F1, Facture F2, Avoir A1, Facture F3 et 2 autres"));
    // Exactly four is the limit case: all are named and no « et 0 autres » may follow.
    EXPECT_EQ(TexteDesIssus(six.mid(0, 4)), QStringLiteral("Facture F1, Facture F2, Avoir A1, Facture F3"));
    EXPECT_TRUE(TexteDesIssus({}).isEmpty());
}

TEST(ReglesEditeur, DocumentsIssusAuSingulier)
{
    // Five leave a single one uncited, the one length where the ending must lose its plural s.
    const QStringList cinq{"Facture F1", "Facture F2", "Avoir A1", "Facture F3", "Facture F4"};
    EXPECT_EQ(TexteDesIssus(cinq), QStringLiteral("Facture F1, Facture F2, Avoir A1, Facture F3 et 1 autre"));
}

// The kind takes its article and the participle agrees with it.
TEST(ReglesEditeur, QuestionsAccordeesAuGenre)
{
    // The rows cover the feminine (facture), the masculine with « le » (devis, bon) and the elided
    // article before a vowel (l'avoir, l'ordre). Elision hides the gender, so « Le numéroter » and
    // « daté » have to come from the kind itself and not from the article's text.
    const struct {
        const char* Type;
        const char* Valider;
        const char* Date;
        const char* DejaValide;
    } cas[] = {
        {"FACCLI", "Valider la facture N-1 ?",
         "La facture est datée du 01/02/2026. La numéroter à la date du jour, le 03/02/2026 ?",
         "La facture N-1 est déjà validée, le 02/02/2026."},
        {"DEVCLI", "Valider le devis N-1 ?",
         "Le devis est daté du 01/02/2026. Le numéroter à la date du jour, le 03/02/2026 ?",
         "Le devis N-1 est déjà validé, le 02/02/2026."},
        {"AVOCLI", "Valider l'avoir N-1 ?",
         "L'avoir est daté du 01/02/2026. Le numéroter à la date du jour, le 03/02/2026 ?",
         "L'avoir N-1 est déjà validé, le 02/02/2026."},
        {"ORCLI", "Valider l'ordre de réparation N-1 ?",
         "L'ordre de réparation est daté du 01/02/2026. Le numéroter à la date du jour, le 03/02/2026 ?",
         "L'ordre de réparation N-1 est déjà validé, le 02/02/2026."},
        {"FACFOU", "Valider la facture fournisseur N-1 ?",
         "La facture fournisseur est datée du 01/02/2026. La numéroter à la date du jour, le 03/02/2026 ?",
         "La facture fournisseur N-1 est déjà validée, le 02/02/2026."},
        {"BLCLI", "Valider le bon de livraison N-1 ?",
         "Le bon de livraison est daté du 01/02/2026. Le numéroter à la date du jour, le 03/02/2026 ?",
         "Le bon de livraison N-1 est déjà validé, le 02/02/2026."},
    };
    for (const auto& c : cas) {
        // The kinds are plain codes and convert as Latin-1. The expected sentences hold accents in
        // UTF-8, so they need fromUtf8 to compare equal.
        const QString type = QLatin1String(c.Type);
        EXPECT_EQ(QuestionValiderDocument(type, QStringLiteral("N-1")), QString::fromUtf8(c.Valider)) << c.Type;
        EXPECT_EQ(QuestionDateNumerotation(type, QStringLiteral("01/02/2026"), QStringLiteral("03/02/2026")),
                  QString::fromUtf8(c.Date))
            << c.Type;
        EXPECT_EQ(TexteDejaValide(type, QStringLiteral("N-1"), QStringLiteral("02/02/2026")), QString::fromUtf8(c.DejaValide))
            << c.Type;
    }
}

TEST(ReglesEditeur, FacturationPeriodique)
{
    // An empty last date means nothing was generated yet, and that sentence stands alone, with no
    // list of due dates after it.
    EXPECT_EQ(TexteInfoPeriode(DateHeure(), {}), QStringLiteral("Aucun document généré encore."));
    const DateHeure d = DateHeure::Depuis(QDate(2026, 1, 1));
    // Adding a number to a DateHeure moves it by days: 1 January + 31 is 1 February, and + 59 is 1
    // March, since February 2026 has 28 days (31 + 28 = 59).
    EXPECT_EQ(TexteInfoPeriode(d, {d + 31, d + 59}),
              QStringLiteral("Dernier document généré le 01/01/2026. Après la prochaine échéance : 01/02/2026, 01/03/2026. "
                             "Les documents se génèrent par Ventes ▸ Factures périodiques."));
}

TEST(ReglesEditeur, TableDesTypes)
{
    // One row for each kind checked. There is no column for the payment schedule because it is
    // expected to be the exact opposite of Suivi: a kind has one or the other.
    const struct {
        const char* Type;
        TxChampVariable Variable;
        bool Suivi;
        int Acompte;
        const char* Livraison;
        const char* Client;
    } cas[] = {
        {"ORCLI", TxChampVariable::cvReference, true, 2, "Restitution le", "Client"},
        {"CDECLI", TxChampVariable::cvLivraison, true, 2, "Livraison le", "Client"},
        {"BLCLI", TxChampVariable::cvLivraison, true, 0, "Livraison le", "Client"},
        {"BRCLI", TxChampVariable::cvAucun, true, 0, "Livraison le", "Client"},
        {"AVACLI", TxChampVariable::cvAucun, false, 0, "Livraison le", "Client"},
        {"AVOCLI", TxChampVariable::cvNature, false, 0, "Livraison le", "Client"},
        {"FACCLI", TxChampVariable::cvReference, false, 1, "Livraison le", "Client"},
        {"DEVCLI", TxChampVariable::cvValidite, true, 2, "Livraison le", "Client"},
        {"CDEFOU", TxChampVariable::cvLivraison, true, 2, "Livraison le", "Fournisseur"},
        {"FACFOU", TxChampVariable::cvReference, false, 1, "Livraison le", "Fournisseur"},
    };
    for (const auto& c : cas) {
        const TxAdaptationType a = AdaptationDuType(Piece(c.Type));
        EXPECT_EQ(a.Variable, c.Variable) << c.Type;
        EXPECT_EQ(a.Suivi, c.Suivi) << c.Type;
        // Derived from Suivi on purpose: a kind given both, or neither, fails here.
        EXPECT_EQ(a.Echeancier, !c.Suivi) << c.Type;
        EXPECT_EQ(a.Acompte, c.Acompte) << c.Type;
        EXPECT_EQ(a.Livraison, QString::fromUtf8(c.Livraison)) << c.Type;
        EXPECT_EQ(a.Client, QString::fromUtf8(c.Client)) << c.Type;
    }
    // A supplier invoice differs from a customer one mostly in its labels and switches, which the
    // table does not carry, so they are checked one by one.
    const TxAdaptationType ff = AdaptationDuType(Piece("FACFOU"));
    EXPECT_EQ(ff.Reference, QStringLiteral("Réf. fournisseur"));
    EXPECT_EQ(ff.Categorie, QStringLiteral("Catégorie d'achat"));
    EXPECT_EQ(ff.LibelleAcompte, QStringLiteral("Acomptes déduits"));
    EXPECT_TRUE(ff.TvaForcee);
    EXPECT_TRUE(ff.ModeLivraison);
    EXPECT_FALSE(ff.Tarif);
    // Being periodic is not tied to follow-up: CDEFOU and DEVCLI both have Suivi true in the
    // table, yet only the quote can be periodic.
    EXPECT_FALSE(AdaptationDuType(Piece("CDEFOU")).Periodique);
    EXPECT_TRUE(AdaptationDuType(Piece("DEVCLI")).Periodique);
    EXPECT_TRUE(AdaptationDuType(Piece("AVOCLI")).SurReleve);
    EXPECT_EQ(AdaptationDuType(Piece("AVOCLI")).Nature, QStringLiteral("MARCHANDISE"));
    // The sheet's key is shared between kinds: a supplier return uses the purchase sheet and a
    // delivery note the quote's, while the internal transfer has its own.
    EXPECT_EQ(CleFeuille(Piece("CESINT")), QStringLiteral("CESSION"));
    EXPECT_EQ(CleFeuille(Piece("RMFOU")), QStringLiteral("ACHAT"));
    EXPECT_EQ(CleFeuille(Piece("BLCLI")), QStringLiteral("DEVIS"));
}

TEST(ReglesEditeur, EtatEtAlertes)
{
    TxPieceVente f = Piece("FACCLI");
    // The second argument closes the editing by itself, even on a new document that nothing else
    // holds back.
    EXPECT_TRUE(EditionOuverte(f, false));
    EXPECT_FALSE(EditionOuverte(f, true));
    EXPECT_FALSE(UtilisateurModifiable(true, f)); // new: never
    // From here the same document is stored, numbered and validated. Editing closes and touching
    // up opens: the two states exclude each other, and the second argument set to true refuses
    // both.
    f.Existant = true;
    f.Numero = QStringLiteral("F-1");
    f.Etat = QStringLiteral("VALIDE");
    f.ValideeLe = DateHeure::Maintenant();
    EXPECT_FALSE(EditionOuverte(f, false));
    EXPECT_TRUE(EnRetouche(f, false));
    EXPECT_FALSE(EnRetouche(f, true));
    // The user can be changed only with the right given as first argument and on a stored
    // document; this one is validated, which does not prevent it.
    EXPECT_TRUE(UtilisateurModifiable(true, f));
    EXPECT_FALSE(UtilisateurModifiable(false, f));

    // A unit price of 9.99 against a cost of 10.00 is one cent short, the smallest gap two
    // decimals can show. The message writes both amounts with a comma and the decimals asked for.
    TxLigneVente l;
    l.PrixUnitaireHt = M("9.99");
    l.PrixRevient = M("10.00");
    EXPECT_EQ(AlertePrixLigne(l, true, true, 2), QStringLiteral("Prix de vente 9,99 sous le prix de revient 10,00."));
    // Either switch set to false is enough to silence the warning, though the price is still below
    // the cost.
    EXPECT_TRUE(AlertePrixLigne(l, false, true, 2).isEmpty());
    EXPECT_TRUE(AlertePrixLigne(l, true, false, 2).isEmpty());
    // A line without a cost price has nothing to compare with and must not warn.
    l.PrixRevient = Monnaie();
    EXPECT_TRUE(AlertePrixLigne(l, true, true, 2).isEmpty());

    TxPieceVente d = Piece("DEVCLI");
    d.NomUtilisateur = QStringLiteral("Martin");
    EXPECT_EQ(MessageProprietaire(d), QStringLiteral("Devis de Martin : se consulte. Modifier demande le droit de gérer "
                                                     "tous les documents de ce type."));
}

TEST(ReglesEditeur, Disposition)
{
    // R is the width of the reference field, which takes up the slack of the window. X + G is the
    // right edge of the right column: 1030 + 150 = 1180, that is 20 short of the 1200 given.
    const auto a = DisposerGenerale(1200, 700, 0, false);
    ASSERT_TRUE(a.Placee);
    EXPECT_EQ(a.R, 238);
    EXPECT_EQ(a.G, 150);
    EXPECT_EQ(a.X, 1030);
    EXPECT_EQ(651 + a.R, 889); // the reference ends there
    EXPECT_EQ(a.X - 126, 904); // the right column's labels start there
    // At 900 the reference is down to its least, 118, and the right column ends at 910 + 90 =
    // 1000, past the width given: the columns stop shrinking instead of overlapping. The gap
    // before the labels is still 15, as 651 + 118 = 769 and 910 - 126 = 784.
    const auto b = DisposerGenerale(900, 700, 0, false);
    EXPECT_EQ(b.R, 118);
    EXPECT_EQ(b.G, 90);
    EXPECT_EQ(b.X, 910);
    EXPECT_EQ(b.C, 1195);
    EXPECT_EQ(b.HauteurConditions, 194);
    // One dimension too small is enough to refuse, the other being fine in both calls. Placee has
    // to be read before the other fields.
    EXPECT_FALSE(DisposerGenerale(599, 700, 0, false).Placee);
    EXPECT_FALSE(DisposerGenerale(900, 319, 0, false).Placee);
    const auto c = DisposerGenerale(1200, 700, 60, true);
    EXPECT_EQ(c.YEtat, 132);
    EXPECT_EQ(c.YFeuille, 172);
    EXPECT_EQ(c.Y0, 700 - 212);
}

// The header's lists take from the reference (238 at 1200) what their texts
// ask, the third party's first, the reference keeping its least 118.
TEST(ReglesEditeur, EnTeteElargie)
{
    // The reference has 238 - 118 = 120 to give. Asking 500 for the third party yields 270 + 120 =
    // 390. Asking 350 and 250 gives 80 to the third party first, then the 40 left to the right
    // column: G is 150 + 40 = 190, not 250. X moves left by what G gains, so X + G stays at 1180.
    const struct {
        int Tiers, Droite;
        int AttenduTiers, AttenduG, AttenduR, AttenduX;
    } cas[] = {
        {200, 100, 270, 150, 238, 1030},  // both fit
        {300, 100, 300, 150, 208, 1030},  // the third party widens
        {500, 100, 390, 150, 118, 1030},  // as far as the reference gives
        {200, 190, 270, 190, 198, 990},   // the right column widens leftwards
        {350, 250, 350, 190, 118, 990},   // both, the third party first
    };
    for (const auto& c : cas) {
        // ElargirEnTete changes the layout it receives, so each case needs a fresh one; a shared
        // one would carry the widths of the case before.
        TxDispositionGenerale d = DisposerGenerale(1200, 700, 0, false);
        ElargirEnTete(d, c.Tiers, c.Droite);
        EXPECT_EQ(d.Tiers, c.AttenduTiers) << c.Tiers << " / " << c.Droite;
        EXPECT_EQ(d.G, c.AttenduG) << c.Tiers << " / " << c.Droite;
        EXPECT_EQ(d.R, c.AttenduR) << c.Tiers << " / " << c.Droite;
        EXPECT_EQ(d.X, c.AttenduX) << c.Tiers << " / " << c.Droite;
        // The first row still ends before the right column's labels.
        EXPECT_LE(651 + (d.Tiers - 270) + d.R, d.X - 126 - 15);
    }
}

TEST(ReglesEditeur, Colonnes)
{
    const QVector<TxCodeLibelle> vide;
    // The columns are addressed by position here and in TexteNombre, so a column inserted in the
    // middle shifts the meaning of the indexes that follow it.
    const auto vente = ColonnesLignes(false, false, 2, true, QString(), 8, vide, vide);
    ASSERT_EQ(vente.size(), 28);
    // The third argument sets the decimals of the unit price, column 7.
    EXPECT_EQ(vente[7].Decimales, 2);
    EXPECT_TRUE(vente[25].Optionnelle);
    EXPECT_TRUE(vente[27].Optionnelle);
    EXPECT_TRUE(vente[24].Cachee);
    // In a purchase the last three columns are no longer optional and column 24, hidden in a sale,
    // is shown.
    const auto achat = ColonnesLignes(true, false, 4, true, QString(), 8, vide, vide);
    for (int i : {25, 26, 27})
        EXPECT_FALSE(achat[i].Optionnelle) << i;
    EXPECT_FALSE(achat[24].Cachee);
    // The fourth argument alone decides this for a sale: the same call with true leaves column 27
    // optional.
    EXPECT_FALSE(ColonnesLignes(false, false, 2, false, QString(), 8, vide, vide)[27].Optionnelle);
    // A transfer is counted at cost: column 7 changes its title, and column 8 is hidden without
    // being optional.
    const auto cession = ColonnesLignes(false, true, 2, true, QString(), 8, vide, vide);
    EXPECT_EQ(cession[7].Titre, QStringLiteral("Coût unitaire"));
    EXPECT_TRUE(cession[8].Cachee && !cession[8].Optionnelle);

    // Without the right, the columns that would reveal cost or margin are barred; with it, the
    // list is empty and nothing is filtered.
    EXPECT_EQ(ColonnesInterdites(false), QStringLiteral("ACHAT;FRAISPCT;PR;COEF;MARGE"));
    EXPECT_TRUE(ColonnesInterdites(true).isEmpty());
    // Names are compared without case or surrounding spaces, so « PR » and « marge » both go. What
    // stays keeps its own spelling and a closing semicolon; a list with nothing to remove comes
    // back as it was, with none added.
    EXPECT_EQ(VisiblesPermises(QStringLiteral("PR; poids;marge"), ColonnesInterdites(false)), QStringLiteral("poids;"));
    EXPECT_EQ(VisiblesPermises(QStringLiteral("POIDS"), ColonnesInterdites(false)), QStringLiteral("POIDS"));
}

TEST(ReglesEditeur, ColonnesDesZones)
{
    // The same zone is altered step by step below, so each check depends on the settings made
    // before it.
    TxZone z;
    z.Colonne = QStringLiteral("ZS_LOT");
    z.Libelle = QStringLiteral("Lot");
    z.TypeZone = QStringLiteral("TEXTE");
    z.Longueur = 5;
    z.Majuscules = QStringLiteral("TOUTES");
    TxColonneFeuille c = ColonneDeZone(z);
    EXPECT_EQ(c.Largeur, 80);
    EXPECT_TRUE(c.Majuscules);
    EXPECT_EQ(c.LongueurMax, 5);
    // A zone not marked EnColonne is offered but hidden; setting EnColonne further down clears
    // both flags at once.
    EXPECT_TRUE(c.Optionnelle && c.Cachee);
    z.Longueur = 50;
    EXPECT_EQ(ColonneDeZone(z).Largeur, 260);
    z.TypeZone = QStringLiteral("NOMBRE");
    z.Decimales = 3;
    z.EnColonne = true;
    c = ColonneDeZone(z);
    EXPECT_EQ(c.TypeColonne, cfNombre);
    EXPECT_EQ(c.Decimales, 3);
    EXPECT_TRUE(c.Droite);
    EXPECT_FALSE(c.Optionnelle || c.Cachee);
    // A yes/no zone becomes a choice between two elements, whatever length and decimals were left
    // on it.
    z.TypeZone = QStringLiteral("OUI_NON");
    EXPECT_EQ(ColonneDeZone(z).Elements.size(), 2);
}

TEST(ReglesEditeur, NombresDesCellules)
{
    double v = 0;
    // Thousands may be parted by a plain space, as typed, or by the no-break space the formatter
    // writes; both must read back as 1234.5. A leading « = » has the cell calculated.
    EXPECT_TRUE(LireNombreFeuille(QStringLiteral("1 234,50"), v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_TRUE(LireNombreFeuille(QStringLiteral("1\u00A0234,50"), v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_TRUE(LireNombreFeuille(QStringLiteral("=2*3"), v));
    EXPECT_DOUBLE_EQ(v, 6);
    EXPECT_FALSE(LireNombreFeuille(QStringLiteral("abc"), v));
    // Formatting groups the thousands with a no-break space, drops trailing zeros and stops at
    // four decimals, rounding 0.123456 to 0,1235.
    EXPECT_EQ(FormaterNombreFeuille(1234.5), QStringLiteral("1\u00A0234,5"));
    EXPECT_EQ(FormaterNombreFeuille(0.123456), QStringLiteral("0,1235"));

    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where ordinary rounding
    // would give 3 and 4. A negative number of decimals means no rounding at all.
    EXPECT_DOUBLE_EQ(ArrondirQuantite(2.5, 0), 2);
    EXPECT_DOUBLE_EQ(ArrondirQuantite(3.5, 0), 4);
    EXPECT_DOUBLE_EQ(ArrondirQuantite(2.5, -1), 2.5);
    // The decimals are a minimum, not a limit: 1.5 with 3 is padded to 1,500, but 2.5 with 0 still
    // shows its half, so a quantity is not displayed as another one. Beyond four decimals the text
    // is rounded.
    const struct {
        double Q;
        int D;
        const char* Texte;
    } cas[] = {{2.5, 0, "2,5"},  {1.5, 3, "1,500"},     {1.23456, 0, "1,2346"}, {3, 0, "3"},
               // A free line (no unit) shows its quantity as the others: « 2 » typed shows « 2,00 ».
               {2, -1, "2,00"},  {1.5, -1, "1,50"},     {1.2345, -1, "1,2345"}, {-3, -1, "-3,00"}};
    for (const auto& c : cas)
        EXPECT_EQ(TexteQuantite(c.Q, c.D), QLatin1String(c.Texte)) << c.Q << " " << c.D;
    // The column decides the format: 7 has exactly the decimals given and no thousands separator,
    // 8 drops the trailing zero, and 19 goes to four decimals although 2 is passed.
    EXPECT_EQ(TexteNombre(7, 12.5, 2), QStringLiteral("12,50"));
    EXPECT_EQ(TexteNombre(7, 1234.5, 2), QStringLiteral("1234,50"));
    EXPECT_EQ(TexteNombre(8, 12.5, 2), QStringLiteral("12,5"));
    EXPECT_EQ(TexteNombre(19, 1.23456, 2), QStringLiteral("1,2346"));
}

TEST(ReglesEditeur, RangementDesLignes)
{
    // A line reduced to its order and a reference, the latter to recognise it once it has been
    // moved.
    auto ligne = [](int ordre, const char* ref) {
        TxLigneVente l;
        l.Ordre = ordre;
        l.Reference = QLatin1String(ref);
        return l;
    };
    // A line's slot is its order minus one. Orders 1, 2 and 5 leave 3 and 4 free, and these are
    // filled with VIDE lines that carry their own order, so the result has five entries.
    const auto a = RangerLignes({ligne(1, "A"), ligne(2, "B"), ligne(5, "E")});
    ASSERT_EQ(a.size(), 5);
    EXPECT_EQ(a[2].TypeLigne, QStringLiteral("VIDE"));
    EXPECT_EQ(a[3].Ordre, 4);
    EXPECT_EQ(a[4].Reference, QStringLiteral("E"));
    // Two lines claim order 2. The first keeps it; the second is not lost but goes to order 4,
    // with an empty line between them, and its Ordre is rewritten to match.
    const auto b = RangerLignes({ligne(1, "A"), ligne(2, "B"), ligne(2, "C")});
    ASSERT_EQ(b.size(), 4);
    EXPECT_EQ(b[2].TypeLigne, QStringLiteral("VIDE"));
    EXPECT_EQ(b[3].Reference, QStringLiteral("C"));
    EXPECT_EQ(b[3].Ordre, 4);
    // Lines without an order fill the free slots.
    const auto c = RangerLignes({ligne(0, "A"), ligne(3, "C"), ligne(0, "B")});
    // C holds slot 3 by its order, so A and B take slots 1 and 2 in the sequence they came, B
    // passing before C although it was given after it.
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].Reference, QStringLiteral("A"));
    EXPECT_EQ(c[1].Reference, QStringLiteral("B"));
    EXPECT_EQ(c[2].Ordre, 3);
}

TEST(ReglesEditeur, OrdreDesControles)
{
    using enum TxChampControle;
    const DateHeure jour = DateHeure::Depuis(QDate(2026, 3, 10));
    TxPieceVente d = Piece("DEVCLI");
    // Only the third party and the date are set: the defaults of the state must describe a
    // document that can be modified, for no refusal to come out.
    TxEtatControle e;
    e.TiersChoisi = true;
    e.Date = jour;
    bool retouche = false;
    EXPECT_TRUE(PremierRefus(d, e, retouche).Phrase.isEmpty());

    // Each refusal names the field the form then focuses.
    const struct {
        // The rows also fix the priority of the checks, since several break more than one rule:
        // the first has a payment and no third party, yet only the closed state is reported; the
        // second reports the payment before the missing client.
        const char* Type;
        bool Modifiable, Retouche, Regle, Tiers;
        // Validite and Livraison are days counted from the document's date, 0 standing for no date
        // at all; -1 gives 9 March against 10 March.
        double Date, Validite, Livraison;
        const char* Message;
        TxChampControle Champ;
    } cas[] = {
        {"FACCLI", false, false, true, false, 0, 0, 0, "Facture : transformé, remplacé ou validé, ce document ne se modifie plus.",
         ccAucun},
        {"FACCLI", true, false, true, false, 0, 0, 0,
         "Facture porte un règlement : elle ne se modifie ni ne se supprime tant qu'il y est posé.", ccAucun},
        {"FACCLI", true, false, false, false, 0, 0, 0, "Choisissez le client.", ccTiers},
        {"CDEFOU", true, false, false, false, 0, 0, 0, "Choisissez le client.", ccTiers},
        {"CESINT", true, false, false, false, 0, 0, 0, "Choisissez le véhicule du garage sur lequel porte la cession.", ccTiers},
        {"DEVCLI", true, false, false, true, 0, 0, 0, "Saisissez la date du document.", ccDate},
        {"DEVCLI", true, false, false, true, 0, -1, 0, "La date de validité précède la date du devis.", ccValidite},
        {"BLCLI", true, false, false, true, 0, 0, -1, "La date de livraison précède la date du document.", ccLivraison},
        {"FACCLI", false, true, true, false, 0, 0, 0, "", ccAucun},
    };
    for (const auto& c : cas) {
        TxEtatControle etat;
        etat.Modifiable = c.Modifiable;
        etat.Retouche = c.Retouche;
        etat.Regle = c.Regle;
        etat.TiersChoisi = c.Tiers;
        // The date is left out only in the row that expects its refusal. Elsewhere it is filled
        // in, otherwise the later checks on validity and delivery would never be reached.
        const bool avecDate = QLatin1String(c.Message) != QLatin1String("Saisissez la date du document.");
        etat.Date = avecDate ? jour : DateHeure();
        etat.Validite = c.Validite ? jour + c.Validite : DateHeure();
        etat.Livraison = c.Livraison ? jour + c.Livraison : DateHeure();
        const TxRefusControle r = PremierRefus(Piece(c.Type), etat, retouche);
        EXPECT_EQ(r.Phrase, QString::fromUtf8(c.Message)) << c.Type;
        EXPECT_EQ(int(r.Champ), int(c.Champ)) << c.Message;
    }
    // Read after the loop, this is what the last row left: a touch-up passes with no sentence in
    // spite of the closed state, the payment and the missing client, and the flag tells the caller
    // that it is one.
    EXPECT_TRUE(retouche);
}

} // namespace
