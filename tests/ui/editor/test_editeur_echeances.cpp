// The payment schedule of the document editor: its rules on tables, then
// the grid of a real editor on an embedded dossier (typed amounts and dates,
// a plan gone stale, the checks before a save, a paid invoice, a credit
// note, a quote).
#include "data/documents/ChargementPiece.h"
#include "data/documents/EcheancesPiece.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "data/reference/FormatMonnaie.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/editor/ReglesEcheances.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "core/ConnexionInterne.h"
#include "core/Echecs.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

#include <QDate>

using namespace zov;
using namespace zov::test;

namespace {

DateHeure Jour(int annee, int mois, int jour) { return DateHeure::Depuis(annee, mois, jour); }

// ----- Rules ---------------------------------------------------------------------

TEST(ReglesEcheances, MontantTapeDansLePlan)
{
    const DateHeure d1 = Jour(2026, 1, 31), d2 = Jour(2026, 3, 2);
    const struct {
        const char* cas;
        QVector<Monnaie> avant;
        int ligne;
        const char* tape;
        bool accepte;
        QVector<Monnaie> apres;
        const char* message;
    } cas[] = {
        {"premier rang", {MontantDe("500"), MontantDe("500")}, 0, "300", true, {MontantDe("300"), MontantDe("500")}, ""},
        {"atteint le net", {MontantDe("500"), MontantDe("500")}, 0, "1000", true, {MontantDe("1000")}, ""},
        {"dépasse", {MontantDe("500"), MontantDe("500")}, 1, "600", false, {MontantDe("500"), MontantDe("500")}, "(1 000,00)"},
        {"zéro retire", {MontantDe("500"), MontantDe("500")}, 0, "0", true, {MontantDe("500")}, ""},
        {"zéro sur la seule", {MontantDe("1000")}, 0, "0", false, {MontantDe("1000")}, "Un document garde au moins une échéance."},
        {"dernier sous le reste", {MontantDe("500"), MontantDe("500")}, 1, "200", true, {MontantDe("500"), MontantDe("200"), Monnaie()}, ""},
    };
    for (const auto& c : cas) {
        QVector<TxEcheanceSaisie> plan;
        for (int i = 0; i < c.avant.size(); ++i)
            plan << TxEcheanceSaisie::De(i == 0 ? d1 : d2, c.avant[i]);
        QString message;
        EXPECT_EQ(MontantDansPlan(plan, c.ligne, MontantDe(c.tape), MontantDe("1000"), message), c.accepte) << c.cas;
        QVector<Monnaie> montants;
        for (const auto& s : plan)
            montants << s.Montant;
        EXPECT_EQ(montants, c.apres) << c.cas;
        EXPECT_TRUE(Plat(message).contains(QString::fromUtf8(c.message))) << c.cas << " " << message.toStdString();
    }
    // The row appended follows the last one by a calendar month.
    QVector<TxEcheanceSaisie> plan{TxEcheanceSaisie::De(d1, MontantDe("500")), TxEcheanceSaisie::De(d2, MontantDe("500"))};
    QString message;
    ASSERT_TRUE(MontantDansPlan(plan, 1, MontantDe("200"), MontantDe("1000"), message));
    EXPECT_EQ(plan[2].DateEcheance, Jour(2026, 4, 2));
}

TEST(ReglesEcheances, PlanApplique)
{
    const DateHeure d1 = Jour(2026, 1, 31), d2 = Jour(2026, 3, 2);
    TxPlanApplique r;
    QString message;
    // Several: the last takes the rest, the first date is the due date.
    ASSERT_TRUE(AppliquerPlanSaisi({TxEcheanceSaisie::De(d1, MontantDe("300")), TxEcheanceSaisie::De(d2, MontantDe("500"))}, MontantDe("1000"),
                                   false, r, message));
    EXPECT_FALSE(r.Unique);
    ASSERT_EQ(r.Saisies.size(), 2);
    EXPECT_EQ(r.Saisies[1].Montant, MontantDe("700"));
    EXPECT_EQ(r.DateEcheance, d1);
    // One under a one-instalment mode: only the date stays.
    ASSERT_TRUE(AppliquerPlanSaisi({TxEcheanceSaisie::De(d2, MontantDe("1000"))}, MontantDe("1000"), true, r, message));
    EXPECT_TRUE(r.Unique);
    EXPECT_EQ(r.DateEcheance, d2);
    EXPECT_TRUE(r.Saisies.isEmpty());
    // One under a mode of several lines, or nothing left for the last.
    EXPECT_FALSE(AppliquerPlanSaisi({TxEcheanceSaisie::De(d2, MontantDe("1000"))}, MontantDe("1000"), false, r, message));
    EXPECT_EQ(message, QStringLiteral("Ce mode de règlement pose plusieurs échéances : pour une seule, choisissez un mode "
                                      "à une échéance."));
    EXPECT_FALSE(AppliquerPlanSaisi({TxEcheanceSaisie::De(d1, MontantDe("1000")), TxEcheanceSaisie::De(d2, MontantDe("10"))}, MontantDe("1000"),
                                    false, r, message));
    EXPECT_TRUE(Plat(message).contains(QStringLiteral("(1 000,00)")));
}

TEST(ReglesEcheances, ColonnesEtTextes)
{
    const QVector<TxColonneTableau> sans = ColonnesEcheances(300, 2, 4, false);
    ASSERT_EQ(sans.size(), 3);
    EXPECT_EQ(sans[2].Largeur, 188);
    const QVector<TxColonneTableau> avec = ColonnesEcheances(300, 6, 4, true);
    ASSERT_EQ(avec.size(), 4);
    EXPECT_EQ(avec[3].Titre, QStringLiteral("Réglé"));
    EXPECT_EQ(avec[2].Largeur + avec[3].Largeur, 300 - 112 - 14);
    TxEcheancePiece e;
    e.Numero = 1;
    e.DateEcheance = Jour(2026, 2, 15);
    e.Montant = MontantDe("-120");
    const QVector<TxEcheancePiece> avoir{e};
    EXPECT_EQ(TexteCelluleEcheance(avoir, 0, 0, -1), QStringLiteral("1"));
    EXPECT_EQ(TexteCelluleEcheance(avoir, 0, 1, -1), QStringLiteral("15/02/2026"));
    EXPECT_EQ(TexteCelluleEcheance(avoir, 0, 2, -1), QStringLiteral("120,00"));
    EXPECT_EQ(TexteCelluleEcheance(avoir, 0, 3, -1), QString());
    EXPECT_EQ(TexteCelluleEcheance(avoir, 1, 2, -1), QString());
}

// ----- The editor's grid ------------------------------------------------------------

class Echeancier : public EditeurEmbarque {
protected:
    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        EcrireSql(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE) VALUES ('DEUXFOIS', 'En deux fois')"));
        EcrireSql(QStringLiteral("INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS) "
                                 "VALUES ('DEUXFOIS', 1, 50, 0)"));
        EcrireSql(QStringLiteral("INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS) "
                                 "VALUES ('DEUXFOIS', 2, 50, 30)"));
        EcrireSql(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS) VALUES ('TRENTE', '30 jours', 30)"));
        TxReferences::Vider();
    }
    // An invoice of 1 000,00 TTC dated today.
    TxPieceVente Facture(const char* mode = "DEUXFOIS", const char* type = "FACCLI")
    {
        TxPieceVente p = PourClient(type);
        p.ModeReglement = QLatin1String(mode);
        p.DatePiece = DateHeure::Aujourdhui();
        p.Lignes = {Ligne("A", 1, "833.33")};
        return p;
    }
    TxVueFicheDevis* OuvrirFacture(qint64 id, const char* vue = "VENTES.FACTURES.FICHE")
    {
        return Ouvrir(QLatin1String(vue), QString::number(id));
    }
    // Types in the grid as the user does; false when refused.
    static bool Taper(TxVueFicheDevis* f, int ligne, int colonne, const QString& texte)
    {
        TZov_Tableau* t = f->FTabEcheances;
        t->AllerA(ligne, colonne, true);
        t->SetTexteSaisi(texte);
        if (!t->EnEdition())
            return false;
        return t->ValiderSaisie();
    }
    static QStringList Montants(TxVueFicheDevis* f)
    {
        QStringList r;
        for (int i = 0; i < f->EcheancesMontrees().size(); ++i)
            r << f->LireCelluleEcheance(i, 2);
        return r;
    }
};

TEST_F(Echeancier, MontantTapeSurUneFactureEnDeuxFois)
{
    TxVueFicheDevis* f = OuvrirFacture(Brouillon(Facture()));
    ASSERT_EQ(f->Piece().NetAPayer, MontantDe("1000"));
    EXPECT_TRUE(f->FTabEcheances->isVisible());
    EXPECT_EQ(Montants(f), (QStringList{QStringLiteral("500,00"), QStringLiteral("500,00")}));
    ASSERT_TRUE(Taper(f, 0, 2, QStringLiteral("300,00")));
    EXPECT_EQ(Montants(f), (QStringList{QStringLiteral("300,00"), QStringLiteral("700,00")}));
    EXPECT_TRUE(f->AvecPlanSaisi());
    EXPECT_TRUE(f->Modifiee());
    EXPECT_TRUE(f->LnMode->isVisible());
    // Back to the payment mode: its two halves again.
    f->ClicRevenirAuMode();
    EXPECT_FALSE(f->AvecPlanSaisi());
    EXPECT_EQ(Montants(f), (QStringList{QStringLiteral("500,00"), QStringLiteral("500,00")}));
    EXPECT_FALSE(f->LnMode->isVisible());
}

TEST_F(Echeancier, SaisiesRefuseesLaissentLeDocument)
{
    TxVueFicheDevis* f = OuvrirFacture(Brouillon(Facture()));
    const struct {
        int colonne;
        const char* tape;
        const char* message;
    } cas[] = {
        {2, "1 000,00", "Ce mode de règlement pose plusieurs échéances : pour une seule, choisissez un mode à une échéance."},
        {2, "1 200,00", "Les échéances dépasseraient le net à payer (1 000,00) : réduisez-en une d'abord."},
        {2, "-5", "Pas de valeur négative ici."},
        {2, "douze", "Nombre attendu"},
        {1, "pas une date", "Date attendue"},
        {1, "", "Date attendue"},
    };
    for (const auto& c : cas) {
        EXPECT_FALSE(Taper(f, 0, c.colonne, QString::fromUtf8(c.tape))) << c.tape;
        EXPECT_EQ(Plat(f->FTabEcheances->MessageCourant()), QString::fromUtf8(c.message)) << c.tape;
        f->FTabEcheances->AbandonnerSaisie();
        EXPECT_TRUE(f->Piece().EcheancesSaisies.isEmpty()) << c.tape;
        EXPECT_EQ(Montants(f), (QStringList{QStringLiteral("500,00"), QStringLiteral("500,00")})) << c.tape;
    }
}

TEST_F(Echeancier, DateTapeeSurUneEcheanceUnique)
{
    TxVueFicheDevis* f = OuvrirFacture(Brouillon(Facture("TRENTE")));
    ASSERT_EQ(f->EcheancesMontrees().size(), 1);
    EXPECT_EQ(f->EcheancesMontrees()[0].DateEcheance.SansHeure(), (DateHeure::Aujourdhui() + 30).SansHeure());
    const QDate voulue = QDate::currentDate().addDays(45);
    ASSERT_TRUE(Taper(f, 0, 1, FormaterDateCourte(voulue)));
    EXPECT_EQ(f->Piece().DateEcheance.VersDate(), voulue);
    EXPECT_TRUE(f->Piece().EcheancesSaisies.isEmpty());
    EXPECT_EQ(f->LireCelluleEcheance(0, 1), FormaterDateCourte(voulue));
    // Erased: the mode's date comes back.
    ASSERT_TRUE(Taper(f, 0, 1, QString()));
    EXPECT_EQ(f->EcheancesMontrees()[0].DateEcheance.SansHeure(), (DateHeure::Aujourdhui() + 30).SansHeure());
}

TEST_F(Echeancier, PlanPerimeEtQuestionAvantEnregistrement)
{
    const qint64 id = Brouillon(Facture());
    TxVueFicheDevis* f = OuvrirFacture(id);
    ASSERT_TRUE(Taper(f, 0, 2, QStringLiteral("300,00")));
    // The net falls under the first instalment.
    ASSERT_TRUE(f->SaisirCellule(0, clPu, QStringLiteral("100")));
    ASSERT_EQ(f->Piece().NetAPayer, MontantDe("120"));
    EXPECT_TRUE(f->PlanPerime());
    EXPECT_EQ(f->FTabEcheances->MessageCourant(), MessagePlanPerime());
    EXPECT_EQ(Montants(f), (QStringList{QStringLiteral("300,00"), QStringLiteral("700,00")}));
    EXPECT_TRUE(f->LnMode->isVisible());
    const QString question = QStringLiteral("Les échéances saisies ne tiennent plus avec le net à payer (%1). Revenir au "
                                            "mode de règlement ?")
                                 .arg(Plat(FormaterMontantSymbole(MontantDe("120"))));
    FReponses = {QStringLiteral("Non")};
    EXPECT_FALSE(f->GarderEnBrouillon());
    EXPECT_TRUE(Vu(question)) << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(TxPiecesVente::Charger(id).NetAPayer, MontantDe("1000"));
    FMessages.clear();
    FReponses = {QStringLiteral("Oui")};
    EXPECT_TRUE(f->GarderEnBrouillon());
    EXPECT_TRUE(Vu(question));
    const TxPieceVente relue = TxPiecesVente::Charger(id);
    EXPECT_EQ(relue.NetAPayer, MontantDe("120"));
    EXPECT_TRUE(relue.EcheancesSaisies.isEmpty());
    EXPECT_EQ(Montants(f), (QStringList{QStringLiteral("60,00"), QStringLiteral("60,00")}));
}

TEST_F(Echeancier, PlanEnregistrePuisRouvertPuisAutreMode)
{
    const qint64 id = Brouillon(Facture());
    {
        TxVueFicheDevis* f = OuvrirFacture(id);
        ASSERT_TRUE(Taper(f, 0, 2, QStringLiteral("250")));
        ASSERT_TRUE(f->GarderEnBrouillon());
    }
    FFenetre.reset();
    EXPECT_EQ(TxPiecesVente::Charger(id).EcheancesSaisies.size(), 2);
    TxVueFicheDevis* f = OuvrirFacture(id);
    EXPECT_EQ(Montants(f), (QStringList{QStringLiteral("250,00"), QStringLiteral("750,00")}));
    EXPECT_TRUE(f->LnMode->isVisible());
    // Another payment mode drops the typed plan.
    ASSERT_TRUE(f->LsReglement->ChoisirCode(QStringLiteral("TRENTE")));
    EXPECT_FALSE(f->AvecPlanSaisi());
    ASSERT_EQ(Montants(f).size(), 1);
    EXPECT_EQ(Plat(Montants(f)[0]), QStringLiteral("1 000,00"));
    EXPECT_TRUE(f->Modifiee());
}

TEST_F(Echeancier, FactureRegleeColonneRegleEtRienDeModifiable)
{
    TxPieceVente p = Facture();
    const qint64 id = TxPiecesVente::EnregistrerValide(p);
    const QVector<TxEcheance> echeances = TxEcheancier::DuDocument(id);
    ASSERT_EQ(echeances.size(), 2);
    TxReglement r = TxReglements::Nouveau(FClient);
    r.Montant = MontantDe("500");
    TxReglements::Enregistrer(r, {TxPose::De(echeances[0].Id, MontantDe("500"))});
    TxVueFicheDevis* f = OuvrirFacture(id);
    EXPECT_TRUE(f->ColonneRegle());
    ASSERT_EQ(f->FTabEcheances->Colonnes().size(), 4);
    EXPECT_EQ(f->FTabEcheances->Colonnes()[3].Titre, QStringLiteral("Réglé"));
    EXPECT_EQ(f->LireCelluleEcheance(0, 3), QStringLiteral("500,00"));
    EXPECT_EQ(f->LireCelluleEcheance(1, 3), QString());
    EXPECT_FALSE(f->EcheancesModifiables());
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(f->CelluleEcheanceFigee(0, c)) << c;
    EXPECT_FALSE(f->LnMode->isVisible());
}

TEST_F(Echeancier, AvoirEnMontantsPositifsEtDevisSansEcheancier)
{
    TxVueFicheDevis* a = Ouvrir(QStringLiteral("VENTES.AVOIRS.FICHE"), QString::number(Brouillon(Facture("TRENTE", "AVOCLI"))));
    ASSERT_EQ(a->EcheancesMontrees().size(), 1);
    EXPECT_LT(a->EcheancesMontrees()[0].Montant, Monnaie());
    EXPECT_EQ(Plat(a->LireCelluleEcheance(0, 2)), QStringLiteral("1 000,00"));
    EXPECT_FALSE(a->EcheancesModifiables());
    FFenetre.reset();
    TxVueFicheDevis* d = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(Brouillon(Facture("DEUXFOIS", "DEVCLI"))));
    EXPECT_FALSE(d->FTabEcheances->isVisible());
    EXPECT_TRUE(d->EcheancesMontrees().isEmpty());
}

TEST_F(Echeancier, LaLivraisonSuitLaDateDuDocument)
{
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.BL.FICHE"), QStringLiteral("NOUVEAU:"));
    const DateHeure d = f->DtDate->Valeur();
    ASSERT_FALSE(d.EstVide());
    f->DtLivraison->SetValeur(d);
    f->DtDate->SetValeur(d + 3);
    f->DateChange(f->DtDate);
    EXPECT_EQ(f->DtLivraison->Valeur().SansHeure(), (d + 3).SansHeure());
    // Once another delivery date is typed, it stays.
    f->DtLivraison->SetValeur(d + 10);
    f->DtDate->SetValeur(d + 4);
    f->DateChange(f->DtDate);
    EXPECT_EQ(f->DtLivraison->Valeur().SansHeure(), (d + 10).SansHeure());
}

TEST_F(Echeancier, NouvelleFactureEnregistreePuisRouverte)
{
    TxPieceVente p = PourClient("FACCLI");
    p.ModeReglement = QStringLiteral("DEUXFOIS");
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(p));
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(0, clPu, QStringLiteral("100")));
    ASSERT_EQ(f->Piece().NetAPayer, MontantDe("120"));
    EXPECT_EQ(Montants(f), (QStringList{QStringLiteral("60,00"), QStringLiteral("60,00")}));
    ASSERT_TRUE(Taper(f, 0, 2, QStringLiteral("50")));
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    const qint64 id = f->Piece().Id;
    ASSERT_GT(id, 0);
    FFenetre.reset();
    const QVector<TxEcheance> stockees = TxEcheancier::DuDocument(id);
    ASSERT_EQ(stockees.size(), 2);
    EXPECT_EQ(stockees[0].Montant, MontantDe("50"));
    TxVueFicheDevis* g = OuvrirFacture(id);
    EXPECT_EQ(g->LsReglement->Valeur(), QStringLiteral("DEUXFOIS"));
    EXPECT_EQ(Montants(g), (QStringList{QStringLiteral("50,00"), QStringLiteral("70,00")}));
    EXPECT_EQ(g->EcheancesMontrees()[0].DateEcheance.SansHeure(), stockees[0].DateEcheance.SansHeure());
    // Numbered, not yet validated: the typed plan can still change.
    EXPECT_TRUE(g->AvecPlanSaisi());
    EXPECT_TRUE(g->EcheancesModifiables());
    EXPECT_TRUE(g->LnMode->isVisible());
}

TEST_F(Echeancier, EcheanceCalculeeAuChargement)
{
    TxPieceVente p = Facture("TRENTE");
    const qint64 id = Brouillon(p);
    EcrireSql(QStringLiteral("UPDATE PIECES_VENTE SET DATE_ECHEANCE = NULL WHERE ID_PIECE = ?"), {id});
    TxVueFicheDevis* f = OuvrirFacture(id);
    EXPECT_EQ(f->Piece().DateEcheance.SansHeure(), (DateHeure::Aujourdhui() + 30).SansHeure());
    EXPECT_FALSE(f->Modifiee());
}

TEST_F(Echeancier, SaisieEnCoursRefuseeALEnregistrement)
{
    const qint64 id = Brouillon(Facture());
    TxVueFicheDevis* f = OuvrirFacture(id);
    f->FTabEcheances->AllerA(0, 2, true);
    f->FTabEcheances->SetTexteSaisi(QStringLiteral("1 200,00"));
    ASSERT_TRUE(f->FTabEcheances->EnEdition());
    f->ChObjet->SetTexte(QStringLiteral("Objet changé"));
    EXPECT_FALSE(f->GarderEnBrouillon());
    EXPECT_TRUE(Vu(QStringLiteral("Une échéance n'est pas acceptée : Les échéances dépasseraient le net à payer (1 000,00) : "
                                  "réduisez-en une d'abord. Corrigez-la, ou Échap pour l'abandonner.")))
        << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(f->FTabEcheances->EnEdition());
    EXPECT_TRUE(TxPiecesVente::Charger(id).Objet.isEmpty());
    // A pending amount that fits is taken with the save.
    f->FTabEcheances->SetTexteSaisi(QStringLiteral("400"));
    EXPECT_TRUE(f->GarderEnBrouillon());
    const TxPieceVente relue = TxPiecesVente::Charger(id);
    ASSERT_EQ(relue.EcheancesSaisies.size(), 2);
    EXPECT_EQ(relue.EcheancesSaisies[0].Montant, MontantDe("400"));
    EXPECT_EQ(relue.EcheancesSaisies[1].Montant, MontantDe("600"));
}

} // namespace

// Invoice numbers follow their dates: a back-dated invoice keeps its date
// only while no invoice of its series is numbered later; otherwise only
// today's date is offered, and none when the last one is dated after today.
// Taking today's date moves the due date with it.
// The due date follows each change of the document's date as it is typed
// in full, key by key, and as it is shortened (« 5 »), the field still
// holding the keyboard; left, the date stays the one shown.
TEST_F(Echeancier, LEcheanceSuitChaqueDateTapee)
{
    TxVueFicheDevis* f = OuvrirFacture(Brouillon(Facture("TRENTE")));
    ASSERT_EQ(f->EcheancesMontrees().size(), 1);
    const QDate auj = QDate::currentDate();
    const struct {
        QDate Jour;
        QString Tape;
    } cas[] = {{auj.addDays(-10), FormaterDateCourte(auj.addDays(-10))},
               {auj.addDays(-40), FormaterDateCourte(auj.addDays(-40))},
               {QDate(auj.year(), auj.month(), 5), QStringLiteral("5")}};
    for (const auto& [jour, tape] : cas) {
        SCOPED_TRACE(tape.toStdString());
        f->DtDate->Edit()->setFocus(Qt::OtherFocusReason);
        f->DtDate->Edit()->selectAll();
        QTest::keyClicks(f->DtDate->Edit(), tape);
        EXPECT_EQ(f->EcheancesMontrees()[0].DateEcheance.VersDate(), jour.addDays(30));
        EXPECT_EQ(f->LireCelluleEcheance(0, 1), FormaterDateCourte(jour.addDays(30)));
    }
}

// A line saying the server away, under the lines or the schedule, goes
// when it is back; any other sentence stays.
TEST_F(Echeancier, LaLigneDuServeurAbsentPartASonRetour)
{
    TxVueFicheDevis* f = OuvrirFacture(Brouillon(Facture("TRENTE")));
    try {
        connexion_interne::LeverServeurPerdu();
    } catch (const std::exception& e) {
        f->DireEchecLignes(e);
        f->DireEchecEcheances(e);
    }
    EXPECT_EQ(f->FeLignes->MessageCourant(), TexteServeurAbsent());
    EXPECT_EQ(f->FTabEcheances->MessageCourant(), TexteServeurAbsent());
    f->ConnexionRevenue();
    EXPECT_TRUE(f->FeLignes->MessageCourant().isEmpty());
    EXPECT_TRUE(f->FTabEcheances->MessageCourant().isEmpty());
    f->DireEchecLignes(EZov(QStringLiteral("Ce prix est refusé.")));
    f->ConnexionRevenue();
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("Ce prix est refusé."));
}

TEST_F(Echeancier, FactureAntidateeNumeroteeDansLOrdreDesDatesEcheanceQuiSuit)
{
    const DateHeure auj = DateHeure::Aujourdhui().SansHeure();
    const auto brouillonDu = [&](DateHeure d) {
        TxPieceVente p = Facture("TRENTE");
        p.DatePiece = d;
        return Brouillon(p);
    };
    const auto echeance = [](qint64 id) {
        const QVector<TxEcheance> e = TxEcheancier::DuDocument(id);
        return e.size() == 1 ? e[0].DateEcheance.SansHeure() : DateHeure();
    };

    // Nothing numbered after it: its own date is kept.
    const qint64 premiere = brouillonDu(auj - 20);
    FReponses = {QStringLiteral("Non")};
    ASSERT_TRUE(OuvrirFacture(premiere)->Enregistrer()) << FMessages.join(u'/').toStdString();
    const TxPieceVente p1 = TxPiecesVente::Charger(premiere);
    EXPECT_FALSE(p1.EstBrouillon());
    EXPECT_EQ(p1.DatePiece.SansHeure(), auj - 20);
    EXPECT_EQ(echeance(premiere), auj - 20 + 30);
    FFenetre.reset();

    // Dated before it: « Non » is not offered, the question says why.
    const qint64 seconde = brouillonDu(auj - 25);
    TxVueFicheDevis* f = OuvrirFacture(seconde);
    EXPECT_EQ(f->Piece().DateEcheance.SansHeure(), auj - 25 + 30);
    FMessages.clear();
    FReponses = {QStringLiteral("Non")};
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(Vu(QStringLiteral(", avant %1, déjà numérotée au %2 : les numéros suivent l'ordre des dates.")
                       .arg(p1.Numero, p1.DatePiece.VersDate().toString(QStringLiteral("dd/MM/yyyy")))))
        << FMessages.join(u'/').toStdString();
    EXPECT_FALSE(FMessages[0].contains(QStringLiteral("Non : garder cette date"))) << FMessages[0].toStdString();
    EXPECT_TRUE(TxPiecesVente::Charger(seconde).EstBrouillon());
    // Today's date, and the due date that follows it.
    FReponses = {QStringLiteral("Oui")};
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(u'/').toStdString();
    const TxPieceVente p2 = TxPiecesVente::Charger(seconde);
    EXPECT_EQ(p2.DatePiece.SansHeure(), auj);
    EXPECT_GT(p2.Numero, p1.Numero);
    EXPECT_EQ(p2.DateEcheance.SansHeure(), auj + 30);
    EXPECT_EQ(echeance(seconde), auj + 30);
    FFenetre.reset();

    // The last one is dated after today: no date numbers it in order.
    TxPieceVente future = Facture("TRENTE");
    future.DatePiece = auj + 5;
    const qint64 idFuture = TxPiecesVente::EnregistrerValide(future);
    const qint64 troisieme = brouillonDu(auj - 1);
    FMessages.clear();
    FReponses = {QStringLiteral("Oui")};
    EXPECT_FALSE(OuvrirFacture(troisieme)->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("ne se numérote pas encore : %1, numérotée avant elle, est datée du %2, après aujourd'hui.")
                       .arg(TxPiecesVente::Charger(idFuture).Numero, (auj + 5).VersDate().toString(QStringLiteral("dd/MM/yyyy")))))
        << FMessages.join(u'/').toStdString();
    EXPECT_TRUE(TxPiecesVente::Charger(troisieme).EstBrouillon());

    // Quotes keep the three answers whatever was numbered before.
    TxPieceVente d = PourClient("DEVCLI");
    d.DatePiece = auj - 30;
    d.Lignes = {Ligne("A", 1, "10")};
    FMessages.clear();
    FReponses = {QStringLiteral("Non")};
    EXPECT_TRUE(Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(Brouillon(d)))->Enregistrer())
        << FMessages.join(u'/').toStdString();
}

