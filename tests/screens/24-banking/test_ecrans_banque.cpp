// The banking lists and forms driven through their widgets on a fresh
// dossier: account fields, banks, payment means and payment terms.
#include "tests/screens/24-banking/EcransBanque.h"

#include "data/lists/Source.h"
#include "screens/24-banking/Banque.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/forms/ChampsCompte.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"

using namespace zov;
using namespace zov::test;

namespace {

// Gives a column of the first row whose key column has the wanted value. The "<absente>" result
// tells a missing row from a row whose cell is empty.
QString Ligne(TxVueFichier* v, const QString& colonne, const QString& cle, const QString& valeurCle)
{
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        if (v->Source()->Valeur(i, cle) == valeurCle)
            return v->Source()->Valeur(i, colonne);
    return QStringLiteral("<absente>");
}

// ----- Account fields ------------------------------------------------------------------------

TEST_F(EcranBanque, ChampCompteSelonLongueurImposee)
{
    // Without an imposed length the text stays as typed, even its final blank, and up to 20
    // characters fit. With one, blanks are trimmed before zeros are added on the right: "411 " at
    // length 6 gives 411000. Letters keep their case, and an account already at full length is
    // unchanged.
    const struct {
        int Imposee;
        const char* Tape;
        const char* Apres;
        int Maxi;
    } cas[] = {
        {0, "411 ", "411 ", 20},
        {6, "411 ", "411000", 6},
        {8, "512", "51200000", 8},
        {8, "41a", "41a00000", 8},
        {8, "40", "40000000", 8},
        {8, "41000001", "41000001", 8},
    };
    FFenetre = std::make_unique<TxFenetreEssai>(400, 200);
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.Imposee) + "/" + c.Tape);
        // The length is set before the field is prepared, because the maximum is taken from it at
        // that moment. Each case gets a new field, so no setting carries over from the previous
        // one.
        ImposerLongueur(c.Imposee);
        auto* champ = new TZov_Champ(FFenetre->Vue());
        // Prepared twice on purpose: a second call must leave the same maximum and the same padded
        // text as a single one.
        PreparerChampCompte(champ);
        PreparerChampCompte(champ);
        EXPECT_EQ(champ->LongueurMax(), c.Maxi);
        champ->SetTexte(QString::fromLatin1(c.Tape));
        Quitter(champ);
        EXPECT_EQ(champ->Texte(), QString::fromLatin1(c.Apres));
    }
    // A null field is accepted and ignored.
    PreparerChampCompte(nullptr);

    ImposerLongueur(8);
    TxColonneTableau col = ColonneTableau(QStringLiteral("C"), QStringLiteral("Compte"), 100, ceTexte);
    // A table column gets the same treatment as a field: the length goes into the title and
    // becomes the maximum. The column is built anew for the second check, since the title has been
    // changed in place.
    PreparerColonneCompte(col);
    EXPECT_EQ(col.Titre, QStringLiteral("Compte (8)"));
    EXPECT_EQ(col.LongueurMax, 8);
    ImposerLongueur(0);
    col = ColonneTableau(QStringLiteral("C"), QStringLiteral("Compte"), 100, ceTexte);
    PreparerColonneCompte(col);
    EXPECT_EQ(col.Titre, QStringLiteral("Compte"));
    EXPECT_EQ(col.LongueurMax, 20);
}

// The preferences that switch the imposed length on, as the field reads them.
TEST_F(EcranBanque, LongueurImposeeLue)
{
    // An imposed length is kept between 6 and 20: 4 gives 6 and 25 gives 20. Text that is not a
    // number gives the default of 11. When the length is not imposed the stored 8 is ignored and
    // the maximum is 20.
    const struct {
        const char* Imposee;
        const char* Longueur;
        int Maxi;
    } cas[] = {{"oui", "4", 6}, {"OUI", "25", 20}, {"oui", "x", 11}, {"non", "8", 20}};
    for (const auto& c : cas) {
        TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QString::fromLatin1(c.Imposee));
        TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QString::fromLatin1(c.Longueur));
        // The preferences are rewritten for each case with no reload in between, so the function
        // must take their current values at each call.
        EXPECT_EQ(LongueurMaxiCompte(), c.Maxi) << c.Imposee << "/" << c.Longueur;
    }
}

// ----- File questions ------------------------------------------------------------------------

TEST_F(EcranBanque, FiltresDeFichier)
{
    // Old style filters alternate label and pattern, separated by bars. Qt wants "label
    // (patterns)" entries separated by a double semicolon, with blanks between patterns:
    // *.xml;*.pdf becomes (*.xml *.pdf). A label that already shows its pattern does not get it
    // twice, and a filter already in Qt form passes unchanged.
    const struct {
        const char* Avant;
        const char* Apres;
    } cas[] = {
        {"Fichiers XML (*.xml)|*.xml", "Fichiers XML (*.xml)"},
        {"Factures|*.xml;*.pdf|Tous les fichiers|*.*", "Factures (*.xml *.pdf);;Tous les fichiers (*.*)"},
        {"Archives (*.txt);;Tous (*)", "Archives (*.txt);;Tous (*)"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(FiltresQt(QString::fromUtf8(c.Avant)), QString::fromUtf8(c.Apres)) << c.Avant;

    // The questions go through the hooks the tests set.
    QString vu;
    // Stands in for the system's file box. It receives the filter as the caller wrote it, before
    // conversion to the Qt form, which the check on vu relies on.
    SurDemanderFichierOuvrir = [&](QWidget*, const QString& titre, const QString& filtres, QString& fichier) {
        vu = titre + u'|' + filtres;
        fichier = QStringLiteral("/tmp/x.xml");
        return true;
    };
    // The answer is built from the starting folder, so the result also proves that the folder was
    // handed on.
    SurDemanderDossier = [&](QWidget*, const QString&, const QString& depart, QString& dossier) {
        dossier = depart + QStringLiteral("/sous");
        return true;
    };
    QString f, d;
    EXPECT_TRUE(DemanderFichierOuvrir(nullptr, QStringLiteral("Ouvrir"), QStringLiteral("XML|*.xml"), f));
    EXPECT_EQ(f, QStringLiteral("/tmp/x.xml"));
    EXPECT_EQ(vu, QStringLiteral("Ouvrir|XML|*.xml"));
    EXPECT_TRUE(DemanderDossier(nullptr, QStringLiteral("Dossier"), QStringLiteral("/tmp"), d));
    EXPECT_EQ(d, QStringLiteral("/tmp/sous"));
    // The hooks are global and the first one refers to a local variable of this test, so both are
    // cleared before returning.
    SurDemanderFichierOuvrir = nullptr;
    SurDemanderDossier = nullptr;
}

// ----- Banks ---------------------------------------------------------------------------------

TEST_F(EcranBanque, BanquesParDefautIbanEtCompte)
{
    // With the table empty, the bank created next is the first one, the only case in which a new
    // form comes up ticked as the default.
    Ecrire(QStringLiteral("DELETE FROM BANQUES"));
    ImposerLongueur(8);
    // Without an identifier as second argument, the form opens on a new record; with one, it opens
    // the stored record.
    auto* f = Fiche<TxVueFicheBanque>(QStringLiteral("PARAM.BANQUES.FICHE"));
    ASSERT_NE(f, nullptr);
    // The first bank comes up as the default one.
    EXPECT_TRUE(f->CbParDefaut()->Coche());
    EXPECT_TRUE(f->CbActif()->Coche());
    EXPECT_EQ(f->ChCompte()->Titre(), QStringLiteral("Compte comptable (8)"));
    f->ChCode()->SetTexte(QStringLiteral("bq1"));
    f->ChLibelle()->SetTexte(QStringLiteral("Crédit du Nord"));
    // Typed in groups of four as printed on bank papers; the blanks are removed before the IBAN is
    // stored.
    f->ChIban()->SetTexte(QStringLiteral("FR76 3000 6000 0112 3456 7890 189"));
    f->ChCompte()->SetTexte(QStringLiteral("512"));
    Quitter(f->ChCompte());
    EXPECT_EQ(f->ChCompte()->Texte(), QStringLiteral("51200000"));
    ASSERT_TRUE(f->Enregistrer());
    // The identifier is read after the save, once the new row has one. It serves to reopen this
    // bank later in the test.
    const int32_t premiere = f->Banque().Id;
    EXPECT_EQ(Texte(QStringLiteral("SELECT IBAN FROM BANQUES WHERE ID_BANQUE = ?"), {premiere}),
              QStringLiteral("FR7630006000011234567890189"));
    f = Fiche<TxVueFicheBanque>(QStringLiteral("PARAM.BANQUES.FICHE"), QString::number(premiere));
    EXPECT_EQ(f->ChIban()->Texte(), QStringLiteral("FR7630006000011234567890189"));
    // The code was typed as bq1 and is shown, like it is stored, in upper case.
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("BQ1  -  Crédit du Nord"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("FR7630006000011234567890189  -  proposée par défaut"));

    // A second bank made the default unticks the first.
    f = Fiche<TxVueFicheBanque>(QStringLiteral("PARAM.BANQUES.FICHE"));
    EXPECT_FALSE(f->CbParDefaut()->Coche());
    f->ChCode()->SetTexte(QStringLiteral("BQ2"));
    f->ChLibelle()->SetTexte(QStringLiteral("Caisse"));
    f->CbParDefaut()->SetCoche(true);
    f->CbActif()->SetCoche(false);
    // Without an IBAN the subtitle starts directly with the next part: empty parts leave no
    // separator behind. It also follows the two boxes before any save.
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("proposée par défaut  -  inactive"));
    ASSERT_TRUE(f->Enregistrer());
    // Saving the new default must clear the mark on the first bank, so exactly one row carries it.
    // The next check makes sure it is the new one.
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE PAR_DEFAUT")), 1);
    EXPECT_EQ(Entier(QStringLiteral("SELECT ID_BANQUE FROM BANQUES WHERE PAR_DEFAUT")), f->Banque().Id);

    // A code another bank has is refused under the field.
    f = Fiche<TxVueFicheBanque>(QStringLiteral("PARAM.BANQUES.FICHE"), QString::number(premiere));
    // The code is typed in lower case while the other bank is stored as BQ2: the comparison must
    // be made on the upper-case form.
    f->ChCode()->SetTexte(QStringLiteral("bq2"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Ce code est déjà attribué"));

    TxVueFichier* l = Liste(QStringLiteral("PARAM.BANQUES"));
    ASSERT_NE(l, nullptr);
    // The first bank was never saved again by hand, so the list shows that its mark was removed by
    // the second bank's save. Booleans are listed as Oui or Non.
    EXPECT_EQ(Ligne(l, QStringLiteral("PAR_DEFAUT"), QStringLiteral("CODE"), QStringLiteral("BQ1")), QStringLiteral("Non"));
    EXPECT_EQ(Ligne(l, QStringLiteral("PAR_DEFAUT"), QStringLiteral("CODE"), QStringLiteral("BQ2")), QStringLiteral("Oui"));
    EXPECT_EQ(l->Grille()->MessageVide, QStringLiteral("Aucune banque ne correspond aux critères."));
}

TEST_F(EcranBanque, BanqueQuiARecuDesReglements)
{
    // Three payments on one bank, so that the count shown on the form, in the refusal and in the
    // list can be checked against the same figure.
    const int32_t b = Banque(QStringLiteral("BQR"));
    const int32_t c = Client(QStringLiteral("CBQ"));
    for (int i = 0; i < 3; ++i)
        ReglementClient(c, QString(), b);
    TxBoitesBanque boites;
    auto* f = Fiche<TxVueFicheBanque>(QStringLiteral("PARAM.BANQUES.FICHE"), QString::number(b));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EtiReglements()->Texte(), QStringLiteral("3 règlements arrivés ici"));
    // This answers the confirmation. The refusal comes in a later box, and Derniere reads that
    // one.
    boites.Repondre(int(mrYes));
    f->Supprimer();
    EXPECT_TRUE(boites.Derniere().contains(
        QStringLiteral("3 règlements sont arrivés sur cette banque : elle ne se supprime pas.")))
        << boites.Derniere().toStdString();
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE ID_BANQUE = ?"), {b}), 1);

    TxVueFichier* l = Liste(QStringLiteral("PARAM.BANQUES"));
    // The list source hands out text, even for a count.
    EXPECT_EQ(Ligne(l, QStringLiteral("NB_REGLEMENTS"), QStringLiteral("CODE"), QStringLiteral("BQR")), QStringLiteral("3"));
    // From the list, the same refusal names the bank by its code, never by its id.
    for (int i = 0; i < l->Source()->NbLignes(); ++i)
        if (l->Source()->Valeur(i, QStringLiteral("CODE")) == QStringLiteral("BQR"))
            l->Grille()->AllerA(i);
    // The earlier answer was used up by the deletion from the form, so the confirmation asked by
    // the list needs its own.
    boites.Repondre(int(mrYes));
    l->SupprimerLigne();
    EXPECT_TRUE(boites.Derniere().startsWith(
        QStringLiteral("La suppression de la banque BQR n'a pas abouti : 3 règlements sont arrivés sur cette banque")))
        << boites.Derniere().toStdString();
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE ID_BANQUE = ?"), {b}), 1);

    // Gone since the list was read: no form, never an empty record saved as new.
    Ecrire(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS"));
    // The payments refer to the bank and are deleted first; then the row can be removed behind the
    // form's back, as another workstation might do.
    Ecrire(QStringLiteral("DELETE FROM BANQUES WHERE ID_BANQUE = ?"), {b});
    // The form is built by hand here, step by step, so that the call to Ouvrir, the one expected
    // to throw, stands alone in the try block.
    auto* g = dynamic_cast<TxVueFicheBanque*>(TxRegistreVues::Classe(QStringLiteral("PARAM.BANQUES.FICHE"))(nullptr));
    g->SetCle(QStringLiteral("PARAM.BANQUES.FICHE"));
    FFenetre->Montrer(g);
    try {
        g->Ouvrir(QString::number(b));
        // Reached only if Ouvrir did not throw; without this line a form opened on nothing would
        // let the test pass.
        ADD_FAILURE() << "une banque disparue s'est ouverte";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Cette banque n'existe plus."));
    }
}

// ----- Payment means -------------------------------------------------------------------------

TEST_F(EcranBanque, MoyensDePaiement)
{
    // MAX over an empty table is NULL, which COALESCE turns into 0. A new payment means is
    // expected to take the order right after the highest one.
    const qint64 ordre = Entier(QStringLiteral("SELECT COALESCE(MAX(ORDRE), 0) FROM MOYENS_PAIEMENT"));
    auto* f = Fiche<TxVueFicheMoyenPaiement>(QStringLiteral("PARAM.MOYENS_PAIEMENT.FICHE"));
    ASSERT_NE(f, nullptr);
    // A new record is already set to the "other" norm, the one stored as 1 in the check after the
    // save.
    EXPECT_EQ(f->LsNorme()->Libelle(), QStringLiteral("Autre (ticket restaurant, chèque vacances…)"));
    EXPECT_EQ(qint64(f->NbOrdre()->Valeur()), ordre + 1);
    EXPECT_TRUE(f->CbActif()->Coche());
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("Nouveau moyen de paiement"));
    f->ChCode()->SetTexte(QStringLiteral("tr"));
    f->ChLibelle()->SetTexte(QStringLiteral("Ticket restaurant"));
    ASSERT_TRUE(f->Enregistrer());
    // The code can be typed only until the first save. Payments refer to it, so changing it later
    // would cut them off from their means.
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Figé : les règlements le portent"));
    EXPECT_EQ(Texte(QStringLiteral("SELECT NORME FROM MOYENS_PAIEMENT WHERE CODE = 'TR'")), QStringLiteral("1"));

    // One customer and two supplier payments: three, and the means stays.
    const int32_t c = Client(QStringLiteral("CMP"));
    const int32_t fo = Fournisseur(QStringLiteral("FMP"));
    ReglementClient(c, QStringLiteral("TR"), 0);
    ReglementFournisseur(fo, QStringLiteral("TR"), 0);
    ReglementFournisseur(fo, QStringLiteral("TR"), 0);
    f = Fiche<TxVueFicheMoyenPaiement>(QStringLiteral("PARAM.MOYENS_PAIEMENT.FICHE"), QStringLiteral("TR"));
    // The count adds two tables, customer payments and supplier payments: 1 + 2 = 3. Counting only
    // one of them would let a means still in use be deleted.
    EXPECT_EQ(f->EtiReglements()->Texte(), QStringLiteral("3 règlements le portent"));
    TxBoitesBanque boites;
    boites.Repondre(int(mrYes));
    f->Supprimer();
    EXPECT_TRUE(boites.Derniere().contains(QStringLiteral("3 règlements portent ce moyen de paiement")))
        << boites.Derniere().toStdString();
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM MOYENS_PAIEMENT WHERE CODE = 'TR'")), 1);

    // A stored norm outside the list: raw in the list, the save refused.
    Ecrire(QStringLiteral("UPDATE MOYENS_PAIEMENT SET NORME = '97' WHERE CODE = 'TR'"));
    TxVueFichier* l = Liste(QStringLiteral("PARAM.MOYENS_PAIEMENT"));
    ASSERT_NE(l, nullptr);
    // A norm code with no label is listed as it is, so that the odd value can be seen.
    EXPECT_EQ(Ligne(l, QStringLiteral("NORME"), QStringLiteral("CODE"), QStringLiteral("TR")), QStringLiteral("97"));
    EXPECT_EQ(Ligne(l, QStringLiteral("NB_REGLEMENTS"), QStringLiteral("CODE"), QStringLiteral("TR")), QStringLiteral("3"));
    f = Fiche<TxVueFicheMoyenPaiement>(QStringLiteral("PARAM.MOYENS_PAIEMENT.FICHE"), QStringLiteral("TR"));
    // An index of -1 means that nothing is selected: the form does not quietly replace the unknown
    // norm by a valid one.
    EXPECT_EQ(f->LsNorme()->IndexElement(), -1);
    f->ChLibelle()->SetTexte(QStringLiteral("Ticket resto"));
    // Only the label was changed, but the save needs a norm from the list and refuses. The stored
    // label must therefore stay the old one.
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(boites.Derniere().contains(QStringLiteral("choisissez ce que le moyen de paiement est pour la norme.")))
        << boites.Derniere().toStdString();
    EXPECT_EQ(Texte(QStringLiteral("SELECT LIBELLE FROM MOYENS_PAIEMENT WHERE CODE = 'TR'")), QStringLiteral("Ticket restaurant"));

    // Gone since the list was read.
    Ecrire(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS"));
    Ecrire(QStringLiteral("DELETE FROM REGLEMENTS_FOURNISSEURS"));
    // Both payment tables have been emptied first, as rows in either refer to this means by its
    // code.
    Ecrire(QStringLiteral("DELETE FROM MOYENS_PAIEMENT WHERE CODE = 'TR'"));
    auto* g = dynamic_cast<TxVueFicheMoyenPaiement*>(TxRegistreVues::Classe(QStringLiteral("PARAM.MOYENS_PAIEMENT.FICHE"))(nullptr));
    g->SetCle(QStringLiteral("PARAM.MOYENS_PAIEMENT.FICHE"));
    FFenetre->Montrer(g);
    try {
        g->Ouvrir(QStringLiteral("TR"));
        // Same guard as for the banks: opening a vanished record has to end in the exception, not
        // here.
        ADD_FAILURE() << "un moyen de paiement disparu s'est ouvert";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Ce moyen de paiement n'existe plus."));
    }
}

// The account of a payment means: shown, typed, stored upper-cased; the
// factory cash carries the cash account.
TEST_F(EcranBanque, CompteDuMoyenDePaiement)
{
    auto* f = Fiche<TxVueFicheMoyenPaiement>(QStringLiteral("PARAM.MOYENS_PAIEMENT.FICHE"), QStringLiteral("ESP"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ChCompte()->Texte(), QStringLiteral("53000000000"));
    f = Fiche<TxVueFicheMoyenPaiement>(QStringLiteral("PARAM.MOYENS_PAIEMENT.FICHE"), QStringLiteral("CB"));
    EXPECT_EQ(f->ChCompte()->Texte(), QString());
    // The message under the empty field tells which account will be used instead, so leaving it
    // blank is a valid choice.
    EXPECT_EQ(f->ChCompte()->Message(), QStringLiteral("Vide : celui de la banque du règlement"));
    // The final blank is trimmed. No length is imposed in this test, so 5115 is stored without
    // added zeros.
    f->ChCompte()->SetTexte(QStringLiteral("5115 "));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Texte(QStringLiteral("SELECT COMPTE_COMPTABLE FROM MOYENS_PAIEMENT WHERE CODE = 'CB'")), QStringLiteral("5115"));
    // Emptying the field must store NULL and not an empty text, the state the query below looks
    // for. The same form is saved a second time, now updating its row.
    f->ChCompte()->SetTexte(QString());
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM MOYENS_PAIEMENT WHERE CODE = 'CB' AND COMPTE_COMPTABLE IS NULL")), 1);
}

// ----- Payment terms -------------------------------------------------------------------------

class EcranModes : public EcranBanque {
protected:
    // Opens a form for new terms. As the function returns a value it can only use EXPECT, so the
    // tests check the pointer again with ASSERT before using it.
    TxVueFicheModeReglement* Nouveau()
    {
        auto* f = Fiche<TxVueFicheModeReglement>(QStringLiteral("PARAM.REGLEMENTS.FICHE"));
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Writes a cell through the form without the table's editor. Column 0 is the share in percent,
    // 1 the number of days and 3 the day of the month; m receives the message of a refusal.
    static bool Cellule(TxVueFicheModeReglement* f, int r, int c, const char* v, QString& m)
    {
        return f->EcrireCellule(r, c, QString::fromUtf8(v), m);
    }
};

TEST_F(EcranModes, PartsDesEcheances)
{
    TxVueFicheModeReglement* f = Nouveau();
    ASSERT_NE(f, nullptr);
    // New terms: one row at 100 %, no delay, and the free row.
    ASSERT_EQ(f->Lignes().size(), 2);
    // Lignes counts the free row kept at the end for typing, hence two rows for a single
    // instalment.
    EXPECT_EQ(f->Lignes()[0].Pourcentage, 100);
    QString m;
    ASSERT_TRUE(Cellule(f, 0, 0, "50", m));
    // The free row given a delay takes what the others leave.
    ASSERT_TRUE(Cellule(f, 1, 1, "30", m));
    // Row 0 was lowered to 50, so 100 - 50 = 50 is left for the new row. As the free row is now in
    // use, another one is added after it, which makes three.
    EXPECT_EQ(f->Lignes()[1].Pourcentage, 50);
    EXPECT_EQ(f->Lignes().size(), 3);

    ASSERT_TRUE(Cellule(f, 1, 0, "40", m));
    // 50 + 40 = 90. The preview reports the gap as soon as the cell changes, while typing remains
    // possible; only the save is blocked.
    EXPECT_EQ(f->EtiApercu()->Texte(), QStringLiteral("Les parts font 90 % : il faut 100 %."));
    f->ChCode()->SetTexte(QStringLiteral("ZM1"));
    f->ChLibelle()->SetTexte(QStringLiteral("Moitié, puis 30 jours"));
    TxBoitesBanque boites;
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(boites.Derniere(), QStringLiteral("Les parts des échéances font 90 % : il faut 100 %."));
    // The refusal comes before anything is written: not even the heading of the terms exists
    // without its rows.
    EXPECT_FALSE(TxModesReglement::Existe(QStringLiteral("ZM1")));

    // Refused cells keep their message.
    const struct {
        int Colonne;
        const char* Valeur;
        const char* Message;
    } refus[] = {
        {0, "101", "Une part entre 0 et 100 % est attendue."},
        {0, "abc", "Une part entre 0 et 100 % est attendue."},
        {1, "2.5", "Un nombre de jours entier est attendu."},
        {3, "15.5", "Un jour du mois, de 1 à 31, ou rien."},
        {3, "32", "Un jour du mois, de 1 à 31, ou rien."},
        {3, "-1", "Un jour du mois, de 1 à 31, ou rien."},
    };
    // All cases aim at row 0, and the check after the loop makes sure that its share of 50 has
    // survived the refusals.
    for (const auto& r : refus) {
        EXPECT_FALSE(Cellule(f, 0, r.Colonne, r.Valeur, m)) << r.Valeur;
        EXPECT_EQ(m, QString::fromUtf8(r.Message)) << r.Valeur;
    }
    EXPECT_EQ(f->Lignes()[0].Pourcentage, 50);
    // A percent sign or a decimal comma reads as the number.
    ASSERT_TRUE(Cellule(f, 1, 0, "50 %", m));
    ASSERT_TRUE(Cellule(f, 0, 0, "50,0", m));
    EXPECT_TRUE(f->EtiApercu()->Texte().contains(QStringLiteral("se paierait en 2 fois"))) << f->EtiApercu()->Texte().toStdString();
    ASSERT_TRUE(f->Enregistrer());
    // The form shows three rows but two are stored: the free row at the end is left out.
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM MODES_REGLEMENT_LIGNES WHERE MODE_REGLEMENT = 'ZM1'")), 2);
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Figé : les documents le portent"));
}

TEST_F(EcranModes, TiersEtRetraitDesEcheances)
{
    TxVueFicheModeReglement* f = Nouveau();
    ASSERT_NE(f, nullptr);
    QString m;
    // The shares add up to exactly 100: 33.33 + 33.33 + 33.34. The rows must be filled in order,
    // since the free row 1 or 2 exists only once the one before it is in use.
    for (const auto& [r, v] : {std::pair{0, "33.33"}, std::pair{1, "33.33"}, std::pair{2, "33.34"}})
        ASSERT_TRUE(Cellule(f, r, 0, v, m)) << v;
    ASSERT_TRUE(Cellule(f, 1, 1, "30", m));
    ASSERT_TRUE(Cellule(f, 2, 1, "60", m));
    // Unlike Lignes, LignesSaisies leaves out the free row, so three instalments count as three.
    EXPECT_EQ(f->LignesSaisies().size(), 3);
    // Removing a row, then putting it back.
    f->TabEcheances()->AllerA(2, 0, true);
    EXPECT_TRUE(f->BtRetirer()->isEnabled());
    f->RetirerEcheance();
    EXPECT_EQ(f->LignesSaisies().size(), 2);
    // After the removal, index 2 is the free row again. Writing there creates the third instalment
    // anew, and its delay has to be typed again as well.
    ASSERT_TRUE(Cellule(f, 2, 0, "33.34", m));
    ASSERT_TRUE(Cellule(f, 2, 1, "60", m));
    f->ChCode()->SetTexte(QStringLiteral("ZM3"));
    f->ChLibelle()->SetTexte(QStringLiteral("En trois fois"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM MODES_REGLEMENT_LIGNES WHERE MODE_REGLEMENT = 'ZM3'")), 3);

    // Terms three customers carry are not deleted.
    for (const char* c : {"CM1", "CM2", "CM3"})
        Client(QString::fromLatin1(c), QStringLiteral("ZM3"));
    TxBoitesBanque boites;
    boites.Repondre(int(mrYes));
    // The confirmation is answered with yes, then the deletion is refused because three customers
    // use these terms. The last box is therefore the refusal, compared in full.
    f->Supprimer();
    // A warning naming what did not happen and the terms by their code.
    EXPECT_EQ(boites.Derniere(), QStringLiteral("La suppression du mode de règlement ZM3 n'a pas abouti : ce mode de règlement est "
                                                "utilisé par 3 clients : il ne peut pas être supprimé. Décochez « Proposé à la "
                                                "saisie » pour cesser de le proposer."));
    EXPECT_TRUE(TxModesReglement::Existe(QStringLiteral("ZM3")));

    TxVueFichier* l = Liste(QStringLiteral("PARAM.REGLEMENTS"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Ligne(l, QStringLiteral("LIBELLE"), QStringLiteral("CODE"), QStringLiteral("ZM3")), QStringLiteral("En trois fois"));
}

TEST(ApercuModes, Textes)
{
    // A fixed date keeps the expected texts the same whatever the day the test runs.
    const QDate jour(2026, 3, 14);
    TxLigneMode comptant;
    comptant.Pourcentage = 100;
    EXPECT_EQ(ApercuMode({}, jour), QStringLiteral("Aucune échéance : une ligne, au moins, à 100 %."));
    EXPECT_EQ(ApercuMode({comptant}, jour), QStringLiteral("Une facture du 14/03/2026 serait échue le 14/03/2026 (comptant)."));
    TxLigneMode moitie;
    moitie.Pourcentage = 50;
    // Copied from the first half, so both rows carry 50 % and only the delay of 30 days differs.
    TxLigneMode trente = moitie;
    trente.NbJours = 30;
    // The sentence is put together from optional parts; two blanks in a row would betray an empty
    // part left in the middle.
    EXPECT_FALSE(ApercuMode({moitie, trente}, jour).contains(QStringLiteral("  "))) << ApercuMode({moitie, trente}, jour).toStdString();
    TxLigneMode fdm;
    // The end of month setting alone is enough for a row to count as filled, even with no share
    // and no delay. A row with its default values counts as empty.
    fdm.FinDeMois = true;
    EXPECT_FALSE(LigneModeVide(fdm));
    EXPECT_TRUE(LigneModeVide(TxLigneMode()));
    double v = 0;
    // Blanks around the text, the percent sign and the decimal comma are all accepted: " 12,5 % "
    // reads as 12.5, a value a double holds exactly, so it can be compared directly.
    EXPECT_TRUE(LireNombreEcheance(QStringLiteral(" 12,5 % "), v));
    EXPECT_EQ(v, 12.5);
    // Empty text is a valid entry worth 0. The variable still held 12.5, so the check proves that
    // it is overwritten and not merely left alone.
    EXPECT_TRUE(LireNombreEcheance(QString(), v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(LireNombreEcheance(QStringLiteral("x"), v));
}

} // namespace
