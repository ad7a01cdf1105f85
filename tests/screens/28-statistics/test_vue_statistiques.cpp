// The statistics screen on a copy of the model, through its real widgets:
// the presets of each key, the choices and when they compute, the titles,
// the grid's columns, cells and sorting, the charts, the drill-down to the
// documents and back, the opening of a document and the export.
#include "core/Connexion.h"
#include "core/OptionsAffichage.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "screens/28-statistics/VueStatistiques.h"
#include "tests/screens/28-statistics/data/DossierStats.h"
#include "tests/support/Attente.h"
#include "tests/support/Controles.h"
#include "tests/support/Texte.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"
#include "ui/shell/Fenetre.h"
#include "ui/lists/Fichier.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zov;
using namespace zov::test;

namespace {

// Tests the statistics view by itself in a small window, on rows written to the embedded database.
// The first two helpers insert validated purchase documents and their lines; the fixture then
// replaces the program's dialogs and document openings with hooks that record what was asked. Vue
// builds a view that by default computes in place, so its request, grid and charts can be read as
// soon as a control has been used. NbCalculs is what tells a new calculation from a mere redraw.
// The hooks, session and forced screen values are shared by the whole process, so TearDown puts
// them back.
qint64 PieceAchat(const QString& type, QDate date, int32_t tiers, double net, const QString& numero)
{
    // The net amount also serves as the total of the lines, and the document is validated at noon
    // on its own date. The returned id is what LigneAchat takes as its document.
    return Inserer(QStringLiteral("INSERT INTO PIECES_ACHAT (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, TOTAL_HT_NET, "
                                  "TOTAL_HT_LIGNES, VALIDEE_LE) VALUES (?, 'VALIDE', ?, ?, ?, ?, ?, ?) RETURNING ID_PIECE"),
                   {type, numero, date, tiers, net, net, QDateTime(date, QTime(12, 0))});
}

// The unit price is derived from the amount, 400 for a quantity of 4 giving 100, so the quantity
// must not be zero.
void LigneAchat(qint64 piece, int32_t article, double quantite, double montant)
{
    // Shared by all calls: the order keeps growing from one document to the next instead of
    // starting again at 1, which still sorts the lines of each document as inserted.
    static int ordre = 0;
    Inserer(QStringLiteral("INSERT INTO PIECES_ACHAT_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, QUANTITE, PRIX_UNITAIRE_HT, "
                           "MONTANT_HT) VALUES (?, ?, 'ARTICLE', ?, ?, ?, ?) RETURNING ID_LIGNE"),
            {QVariant::fromValue<qlonglong>(piece), ++ordre, article, quantite, montant / quantite, montant});
}

// Fixture for the view without the main window. It opens an administrator's session, answers modal
// dialogs by itself and notes the documents the view asks to open.
class VueStatistiques : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // One entry for each modal dialog shown, its labels joined by a bar.
    QStringList FBoites;
    // The three arguments of one call to SurOuvrirFiche: the form's key, the record and the right.
    struct Fiche {
        QString Vue, Enreg, Droit;
    };
    QVector<Fiche> FFiches;
    TxDossierF F;
    // Read when the fixture is constructed, before SetUp turns animations off, so that TearDown
    // restores the value found.
    bool FAnimations = Affichage().Animations;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // Resolution and work area are fixed because some tests check column widths and click at
        // computed positions.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        Affichage().Animations = false;
        OuvrirSession(1, true);
        // No dialog is really shown, which would block the test: its labels are kept and OK is
        // answered. A test that needs another answer sets its own hook over this one.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return int(mrOk);
        };
        SurOuvrirFiche = [this](const QString& v, const QString& e, const QString& d) { FFiches.append({v, e, d}); };
    }
    void TearDown() override
    {
        // The window goes before the wait, so that no control is left to start another calculation
        // while the running tasks end.
        FFenetre.reset();
        Attendre([] { return TxTacheFond::EnCours() == 0; }, 20000);
        // Taken away after the wait, as a task still running could be using the hook.
        TxVueStatistiques::DefinirAvantTravail({});
        SurMontrerModal = nullptr;
        SurOuvrirFiche = nullptr;
        SurDemanderFichierExport = nullptr;
        SurChoisirArticle = nullptr;
        Affichage().Animations = FAnimations;
        DefinirHorlogePeriode({});
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        ForcerPixelsParPouce(0);
        TestBaseEmbarquee::TearDown();
    }
    // Closes the current session first, so it can also be called in the middle of a test: Export
    // uses it to go on as an ordinary user with the view still open.
    static void OuvrirSession(int32_t id, bool admin)
    {
        Session().Fermer();
        TxUtilisateur u;
        u.Id = id;
        u.EstAdmin = admin;
        Session().Ouvrir(u);
        TxOptionsFines o;
        o.VoitPrixAchat = admin;
        o.RemiseMax = -1;
        Session().DefinirOptions(o);
    }
    // Makes a view for a key and starts its first calculation. Each call replaces the window, so a
    // view returned by an earlier call must no longer be used. With surPlace false the calculation
    // runs in the background and the caller has to wait for it.
    TxVueStatistiques* Vue(const char* cle, bool surPlace = true, int largeur = 1300, int hauteur = 800)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(largeur, hauteur);
        auto* v = new TxVueStatistiques;
        // The key and the mode come before Activer, which computes with them.
        v->SetCle(QString::fromLatin1(cle));
        v->SetSurPlace(surPlace);
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // The kinds of the columns shown, from left to right.
    static QVector<TxColonneStat> Kinds(const TxVueStatistiques* v)
    {
        QVector<TxColonneStat> r;
        for (int i = 0; i < v->NbColonnes(); ++i)
            r << v->Colonne(i);
        return r;
    }
    // Gives -1 when the column is not shown, so a caller that indexes with the result must know
    // the column is there.
    static int Col(const TxVueStatistiques* v, TxColonneStat k) { return Kinds(v).indexOf(k); }
    // Reads the text through the handler the grid itself is given, so what is checked is the
    // formatted cell and not the raw result.
    static QString Cell(TxVueStatistiques* v, int ligne, TxColonneStat k)
    {
        return v->Tableau()->OnLireCellule(v->Tableau(), ligne, Col(v, k));
    }
    // The texts of one column in the order displayed, without the last row, which holds the
    // totals. An empty grid gives an empty list.
    static QStringList ColonneTextes(TxVueStatistiques* v, TxColonneStat k)
    {
        QStringList r;
        for (int i = 0; i + 1 < v->Tableau()->NbLignes(); ++i)
            r << Cell(v, i, k);
        return r;
    }
    // The codes offered in the axis list, in their order.
    static QStringList Axes(TxVueStatistiques* v)
    {
        QStringList r;
        for (int i = 0; i < v->ListeAxe()->NbElements(); ++i)
            r << v->ListeAxe()->Element(i).Code;
        return r;
    }
    // Calls the handler directly, with no mouse event, so it works whether or not the button is
    // visible.
    static void Clic(TZov_Bouton* b) { b->OnClick(b); }
};

} // namespace

// Opens the view under each of its keys and checks what the key alone decides: direction, axis,
// labels, boxes checked and lists shown.
TEST_F(VueStatistiques, PresetsDesCinqCles)
{
    struct Cas {
        const char* Cle;
        bool Achat, Sens;
        TxAxeStat Axe;
        const char* Titre;
    };
    // The second key is in lower case on purpose: case must not matter. The switch between sales
    // and purchases is expected for articles and departments only, the other keys having a fixed
    // direction.
    const Cas cas[] = {{"STATS.CLIENTS", false, false, asTiers, "Par client"},
                       {"stats.fournisseurs", true, false, asTiers, "Par fournisseur"},
                       {"STATS.ARTICLES", false, true, asArticle, "Par article"},
                       {"STATS.REPRESENTANTS", false, false, asRepresentant, "Par représentant"},
                       {"STATS.GEO", false, true, asDepartement, "Par département"}};
    const QStringList ventes = {"ARTICLE", "FAMILLE",   "NATURE", "ATELIER",     "COMPOSE", "TIERS",
                                "REPRESENTANT", "CLASSEUR", "CATEGORIE", "PAYS", "DEPARTEMENT", "MOIS"};
    // Purchases lose the axes that have a meaning for sales alone: nature, workshop,
    // representative, binder and category.
    const QStringList achats = {"ARTICLE", "FAMILLE", "COMPOSE", "TIERS", "PAYS", "DEPARTEMENT", "MOIS"};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Cle);
        auto* v = Vue(c.Cle);
        EXPECT_EQ(v->Achat(), c.Achat);
        EXPECT_EQ(v->Demande().Achat, c.Achat);
        EXPECT_EQ(v->Demande().Axe, c.Axe);
        EXPECT_EQ(v->BoutonSens(false)->isVisible(), c.Sens);
        EXPECT_EQ(v->BoutonSens(true)->isVisible(), c.Sens);
        EXPECT_EQ(v->ListeRepresentant()->isVisible(), !c.Achat);
        EXPECT_EQ(v->ListeClasseur()->isVisible(), !c.Achat);
        EXPECT_EQ(v->EtiquetteTiers()->Texte(), c.Achat ? U("Fournisseur") : U("Client"));
        EXPECT_EQ(v->CasePiece(psLivraisons)->Libelle(), c.Achat ? U("Bons de réception") : U("Bons de livraison"));
        EXPECT_EQ(v->CasePiece(psDevis)->Libelle(), c.Achat ? U("Demandes de prix") : U("Devis"));
        EXPECT_EQ(Axes(v), c.Achat ? achats : ventes);
        EXPECT_EQ(v->CarteListe()->Titre(), U(c.Titre));
        EXPECT_TRUE(v->CasePiece(psFactures)->Coche());
        EXPECT_TRUE(v->CasePiece(psAvoirs)->Coche());
        EXPECT_FALSE(v->CasePiece(psLivraisons)->Coche());
        EXPECT_FALSE(v->CaseProvisoires()->Coche());
        EXPECT_TRUE(v->CaseP1()->Coche());
        EXPECT_TRUE(v->CaseQuantite()->Coche() && v->CaseMontant()->Coche());
        EXPECT_EQ(v->ListePeriode()->Valeur(), QStringLiteral("12M"));
        // Setting the presets on the controls must not compute by itself; opening costs one
        // calculation.
        EXPECT_EQ(v->NbCalculs(), 1);
    }
    // The registry answers the five keys.
    InstallerVueStatistiques();
    for (const Cas& c : cas) {
        const TxClasseVue classe = TxRegistreVues::Classe(QString::fromLatin1(c.Cle));
        ASSERT_TRUE(classe) << c.Cle;
        // Created without a parent, so the pointer here is its owner.
        std::unique_ptr<TxVue> vue(classe(nullptr));
        EXPECT_TRUE(qobject_cast<TxVueStatistiques*>(vue.get())) << c.Cle;
    }
    // Delivery notes are counted when the dossier says so.
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.STATS_PIECES"), QStringLiteral("BFA"));
    // The preference was written just before this view is made. In the loop above, without it, the
    // same box was unchecked.
    auto* v = Vue("STATS.CLIENTS");
    EXPECT_TRUE(v->CasePiece(psLivraisons)->Coche());
    EXPECT_TRUE(v->Demande().A(psLivraisons));
}

// Follows the period from a listed one to free dates and back, counting calculations to show which
// steps cost one.
TEST_F(VueStatistiques, PeriodeLibreEtCalculsEvites)
{
    F.Construire();
    auto* v = Vue("STATS.CLIENTS");
    ASSERT_EQ(v->NbCalculs(), 1);
    // Copied, because the request changes as soon as another period is chosen.
    const TxPeriode avant = v->Demande().Periode;

    // "Du … au …" starts from the period shown before: same bounds, nothing to compute.
    ASSERT_TRUE(v->ListePeriode()->ChoisirCode(QStringLiteral("LIBRE")));
    EXPECT_TRUE(v->ChampDu()->isVisible());
    EXPECT_EQ(v->ChampDu()->Valeur(), avant.Du);
    EXPECT_EQ(v->ChampAu()->Valeur(), avant.Au);
    EXPECT_EQ(v->Demande().Periode.Code, cpLibre);
    // The period's code has changed but not its bounds, so the code alone does not cause a
    // calculation.
    EXPECT_EQ(v->NbCalculs(), 1);

    const DateHeure aujourdhui = DateHeure::Depuis(F.T);
    const DateHeure premier = DateHeure::Depuis(F.M1);
    // An end before the start is refused under the dates as typed, the
    // period computed before kept: never one day, never today.
    struct Cas {
        // The two dates typed, then the two bounds the request must hold afterwards.
        DateHeure Du, Au, AttenduDu, AttenduAu;
        bool Refus;
    };
    // A start set alone (a pick in the calendar) computes at once against
    // the end shown: the second case starts from today - 3, the third's
    // start is refused against the end still refused.
    const Cas cas[] = {{{}, aujourdhui + 5, premier, aujourdhui + 5, false},
                       {aujourdhui - 3, aujourdhui - 10, aujourdhui - 3, aujourdhui + 5, true},
                       {aujourdhui + 3, aujourdhui + 1, aujourdhui - 3, aujourdhui + 5, true},
                       {DateHeure::Depuis(F.M0), DateHeure::Depuis(F.M0) + 9, DateHeure::Depuis(F.M0),
                        DateHeure::Depuis(F.M0) + 9, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Du.VersDate().toString().toStdString() + " - " + c.Au.VersDate().toString().toStdString());
        // Setting the start already acts, before the end is touched. In the last case it is first
        // paired with the end still shown, today + 1, which is valid, and only then with F.M0 + 9.
        v->ChampDu()->SetValeur(c.Du);
        v->ChampAu()->SetValeur(c.Au);
        v->ChampAu()->OnValider(v->ChampAu());
        EXPECT_EQ(v->Demande().Periode.Du, c.AttenduDu);
        EXPECT_EQ(v->Demande().Periode.Au, c.AttenduAu);
        // Asks for the label's own state within the view, whatever the window around it does.
        EXPECT_EQ(v->RefusDates()->isVisibleTo(v), c.Refus);
        if (c.Refus)
            EXPECT_EQ(v->RefusDates()->Texte(),
                      QStringLiteral("Au : date attendue à partir du %1, où commence la période.")
                          .arg(FormaterDateCourte(c.Du.VersDate())));
    }
    // Typed text that does not read keeps the last accepted date.
    const int n = v->NbCalculs();
    v->ChampDu()->Edit()->setText(QStringLiteral("32/13/20x"));
    v->ChampDu()->OnValider(v->ChampDu());
    EXPECT_EQ(v->Demande().Periode.Du, DateHeure::Depuis(F.M0));
    EXPECT_EQ(v->NbCalculs(), n);

    // Back to a listed period: the dates go away.
    ASSERT_TRUE(v->ListePeriode()->ChoisirCode(QStringLiteral("12M")));
    EXPECT_FALSE(v->ChampDu()->isVisible());
    // The listed period has other bounds than the free one, hence exactly one calculation.
    EXPECT_EQ(v->NbCalculs(), n + 1);
    // "Actualiser" computes again even when nothing changed; "Effacer les filtres" without filter does not.
    Clic(v->BoutonActualiser());
    EXPECT_EQ(v->NbCalculs(), n + 2);
    v->LienEffacer()->OnClick(v->LienEffacer());
    EXPECT_EQ(v->NbCalculs(), n + 2);
}

// The two boxes choose which measures are shown from a result that already holds both, so the
// count of calculations must not move from start to end.
TEST_F(VueStatistiques, QuantiteEtMontantRedessinentSansCalculer)
{
    F.Construire();
    auto* v = Vue("STATS.CLIENTS");
    const int n = v->NbCalculs();
    using K = QVector<TxColonneStat>;
    EXPECT_EQ(Kinds(v), (K{ckRang, ckCode, ckLibelle, ckPieces, ckQuantite, ckCa, ckMarge, ckPart, ckP1, ckEvolution}));

    v->CaseMontant()->Cliquer();
    EXPECT_FALSE(v->CaseMontant()->Coche());
    // Turnover and margin go with the amounts. Share, P-1 and evolution stay, now worked out on
    // quantities.
    EXPECT_EQ(Kinds(v), (K{ckRang, ckCode, ckLibelle, ckPieces, ckQuantite, ckPart, ckP1, ckEvolution}));
    EXPECT_TRUE(v->Demande().QuantiteSeule);
    // Shares of quantities: C001 2, C002 1.
    EXPECT_EQ(ColonneTextes(v, ckPart), (QStringList{U("66,7 %"), U("33,3 %")}));
    // The total follows the measure too: 2 and 1 make 3, of which C001's share is 2 / 3, or 66,7
    // %.
    EXPECT_NE(v->CarteListe()->SousTitre().indexOf(U(" · quantité 3")), -1) << v->CarteListe()->SousTitre().toStdString();

    // Unchecking the other box too checks the first one again.
    v->CaseQuantite()->Cliquer();
    EXPECT_TRUE(v->CaseMontant()->Coche());
    EXPECT_FALSE(v->CaseQuantite()->Coche());
    // With amounts alone the number of documents goes along with the quantity.
    EXPECT_EQ(Kinds(v), (K{ckRang, ckCode, ckLibelle, ckCa, ckMarge, ckPart, ckP1, ckEvolution}));
    // The same rule the other way round: unchecking the last box checks the other, so at least one
    // measure is shown.
    v->CaseMontant()->Cliquer();
    EXPECT_TRUE(v->CaseQuantite()->Coche());
    EXPECT_EQ(v->NbCalculs(), n);
}

// Uses the hook that runs before the work, first to make a calculation fail, then to slow one down
// until a newer one has overtaken it.
TEST_F(VueStatistiques, ErreurDuMoteurEtTacheAbandonnee)
{
    F.Construire();
    // A failure: its message alone as subtitle, no row, the empty text everywhere.
    TxVueStatistiques::DefinirAvantTravail([](const TxDemandeStat&) { throw EZov(QStringLiteral("Panne du moteur")); });
    // The hook throws during this call, yet the call returns: the view catches the error and shows
    // it.
    auto* v = Vue("STATS.CLIENTS");
    EXPECT_EQ(v->CarteListe()->SousTitre(), QStringLiteral("Panne du moteur"));
    // Not even a totals row after a failure.
    EXPECT_EQ(v->Tableau()->NbLignes(), 0);
    EXPECT_EQ(v->Tableau()->MessageVide(), U("Rien à montrer pour ces choix."));
    EXPECT_EQ(v->Barres()->Vide, U("Rien à montrer pour ces choix."));
    EXPECT_EQ(v->Anneau()->Vide, U("Rien à montrer pour ces choix."));

    // In the background: the first task outlives the second and is never shown.
    TxVueStatistiques::DefinirAvantTravail([](const TxDemandeStat& d) {
        // Delays the customers' calculation and not the articles' one, so that the older task is
        // the last to end.
        if (d.Axe == asTiers)
            QThread::msleep(700);
    });
    v = Vue("STATS.CLIENTS", false);
    EXPECT_TRUE(v->EnCalcul());
    EXPECT_EQ(v->Tableau()->MessageVide(), U("Recherche en cours…"));
    EXPECT_TRUE(v->CarteListe()->Attente());
    ASSERT_TRUE(v->ListeAxe()->ChoisirCode(QStringLiteral("ARTICLE")));
    // Falls when the latest request is answered; the abandoned task may still be asleep.
    ASSERT_TRUE(Attendre([v] { return !v->EnCalcul(); }, 20000));
    EXPECT_FALSE(v->CarteListe()->Attente());
    EXPECT_EQ(v->CarteListe()->Titre(), U("Par article"));
    // Without waiting for the old task to end and then processing events, the checks below could
    // pass merely because its result had not arrived yet.
    ASSERT_TRUE(Attendre([] { return TxTacheFond::EnCours() == 0; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(v->Demande().Axe, asArticle);
    EXPECT_TRUE(v->Resultat().SurLignes);
    EXPECT_EQ(Cell(v, 0, ckCode), QStringLiteral("X"));
    // A later calculation keeps the earlier result on screen, no "Recherche en cours…".
    TxVueStatistiques::DefinirAvantTravail([](const TxDemandeStat&) { QThread::msleep(300); });
    // The comparison box changes the request, so this starts a calculation, slowed by 300 ms to
    // leave time to look at the screen meanwhile.
    v->CaseP1()->Cliquer();
    EXPECT_TRUE(v->EnCalcul());
    EXPECT_EQ(v->Tableau()->MessageVide(), U("Rien à montrer pour ces choix."));
    // The earlier rows stay readable while the new calculation runs.
    EXPECT_GT(v->Tableau()->NbLignes(), 0);
}

// The subtitle is put together from the document kinds, the period, the total, the margin and P-1;
// each part is made to appear or go in turn.
TEST_F(VueStatistiques, TitresEtSousTitres)
{
    F.Construire();
    auto* v = Vue("STATS.CLIENTS");
    const QString periode = v->Demande().Periode.Libelle();
    // 800 for C001 and 700 for C002 make 1 500. P-1 is written even at zero as long as the
    // comparison is asked for.
    EXPECT_EQ(v->CarteListe()->SousTitre(),
              U("Factures, avoirs · ") + periode + U(" · 1\u00A0500,00 EUR HT · marge 1\u00A0150,00 · P-1 0,00"));
    v->CaseP1()->Cliquer();
    EXPECT_EQ(v->CarteListe()->SousTitre(), U("Factures, avoirs · ") + periode + U(" · 1\u00A0500,00 EUR HT · marge 1\u00A0150,00"));
    for (TxPieceStat p : {psFactures, psAvoirs})
        v->CasePiece(p)->Cliquer();
    // With no kind of document left, the subtitle says so in place of the list of kinds.
    EXPECT_TRUE(v->CarteListe()->SousTitre().startsWith(U("Aucun document coché · "))) << v->CarteListe()->SousTitre().toStdString();

    // This key can switch direction, so its subtitle names the direction, which the customers' one
    // does not.
    auto* a = Vue("STATS.ARTICLES");
    EXPECT_TRUE(a->CarteListe()->SousTitre().startsWith(U("Ventes · Factures, avoirs · "))) << a->CarteListe()->SousTitre().toStdString();
    ASSERT_TRUE(a->ListeAxe()->ChoisirCode(QStringLiteral("COMPOSE")));
    EXPECT_EQ(a->CarteListe()->Titre(), U("Par article composé"));
    EXPECT_TRUE(a->CarteListe()->SousTitre().startsWith(U("Articles composés seulement · Ventes · ")));
    // The detail: no P-1 even compared.
    ASSERT_TRUE(a->ListeAxe()->ChoisirCode(QStringLiteral("TIERS")));
    a->ActiverLigne(0);
    EXPECT_EQ(a->CarteListe()->Titre(), U("Le détail : les documents"));
    // The request still asks for the comparison; it is the detail that does not show it.
    EXPECT_TRUE(a->Demande().ComparerP1);
    EXPECT_EQ(a->CarteListe()->SousTitre().indexOf(U("P-1")), -1) << a->CarteListe()->SousTitre().toStdString();
}

// Checks which columns each axis and direction bring, then how the label column takes up the width
// left over.
TEST_F(VueStatistiques, ColonnesParAxeEtMode)
{
    F.Construire();
    // Without a purchase the suppliers' grid would have no row to read.
    const int32_t fou = TiersNomme(QStringLiteral("F001"), QStringLiteral("Pièces Auto"), QStringLiteral("FOURNISSEUR"));
    LigneAchat(PieceAchat(QStringLiteral("FACFOU"), F.M1, fou, 400, QStringLiteral("FF1")), F.X, 4, 400);
    using K = QVector<TxColonneStat>;
    struct Cas {
        const char* Cle;
        const char* Axe; // empty: the preset
        bool P1;
        K Attendu;
    };
    // What changes from one case to another: articles have no count of documents, departments no
    // code, months neither rank nor code, and purchases no margin.
    const Cas cas[] = {
        {"STATS.CLIENTS", "", true, {ckRang, ckCode, ckLibelle, ckPieces, ckQuantite, ckCa, ckMarge, ckPart, ckP1, ckEvolution}},
        {"STATS.CLIENTS", "", false, {ckRang, ckCode, ckLibelle, ckPieces, ckQuantite, ckCa, ckMarge, ckPart}},
        {"STATS.ARTICLES", "", true, {ckRang, ckCode, ckLibelle, ckQuantite, ckCa, ckMarge, ckPart, ckP1, ckEvolution}},
        {"STATS.GEO", "", false, {ckRang, ckLibelle, ckPieces, ckQuantite, ckCa, ckMarge, ckPart}},
        {"STATS.CLIENTS", "MOIS", false, {ckLibelle, ckPieces, ckQuantite, ckCa, ckMarge, ckPart}},
        {"STATS.FOURNISSEURS", "", true, {ckRang, ckCode, ckLibelle, ckPieces, ckQuantite, ckCa, ckPart, ckP1, ckEvolution}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.Cle) + " " + c.Axe);
        auto* v = Vue(c.Cle);
        // An empty axis keeps the one set by the key.
        if (*c.Axe)
            ASSERT_TRUE(v->ListeAxe()->ChoisirCode(QString::fromLatin1(c.Axe)));
        // The comparison is checked when the view opens, so one click removes it.
        if (!c.P1)
            v->CaseP1()->Cliquer();
        EXPECT_EQ(Kinds(v), c.Attendu);
        const QVector<TxColonneTableau>& cols = v->Tableau()->Colonnes();
        ASSERT_EQ(cols.size(), c.Attendu.size());
        // Total width of the columns other than the label, which have their own fixed share of the
        // grid.
        int autres = 0;
        for (int i = 0; i < cols.size(); ++i)
            if (c.Attendu[i] != ckLibelle)
                autres += cols[i].Largeur;
        const int libelle = cols[Col(v, ckLibelle)].Largeur;
        // The label gets what is left, with a floor of 150. For a grid 1000 wide and other columns
        // totalling 700 it would be 1000 - 22 - 700 = 278; at 800 wide only 78 would be left, so
        // 150.
        EXPECT_EQ(libelle, std::max(150, v->Tableau()->width() - 22 - autres));
        // Makes sure the floor is not what decided the width here; the narrow grid at the end
        // covers that case.
        EXPECT_GT(libelle, 150);
    }
    auto* f = Vue("STATS.FOURNISSEURS");
    const QVector<TxColonneTableau>& cols = f->Tableau()->Colonnes();
    EXPECT_EQ(cols[Col(f, ckCa)].Titre, U("Achats HT"));
    EXPECT_EQ(cols[Col(f, ckLibelle)].Titre, U("Fournisseur"));
    EXPECT_EQ(Cell(f, 0, ckLibelle), U("Pièces Auto"));
    // Purchases have no margin, neither as a column nor in the subtitle.
    EXPECT_EQ(f->CarteListe()->SousTitre().indexOf(U("marge")), -1);
    // A narrow grid keeps the label at 150.
    auto* n = Vue("STATS.CLIENTS", true, 700, 600);
    EXPECT_EQ(n->Tableau()->Colonnes()[Col(n, ckLibelle)].Largeur, 150);
}

// Reads single cells: ordinary rows, the totals row and positions outside the grid, then the
// evolution once an earlier period has something to compare with.
TEST_F(VueStatistiques, CellulesEtLigneDesTotaux)
{
    F.Construire();
    auto* v = Vue("STATS.CLIENTS");
    ASSERT_EQ(v->Tableau()->NbLignes(), 3);
    struct Cas {
        int Ligne;
        TxColonneStat K;
        const char* Attendu;
    };
    // The share is 800 / 1 500 = 53,3 %. A P-1 of zero reads as an empty cell, and so does the
    // evolution, which would divide by it. Row 2 is the totals, without rank; row 3 is past the
    // end and reads empty.
    const Cas cas[] = {{0, ckRang, "1"},          {1, ckRang, "2"},           {0, ckCode, "C001"},
                       {0, ckLibelle, "Garage Martin"}, {0, ckCa, "800,00"},  {0, ckMarge, "450,00"},
                       {0, ckPart, "53,3 %"},     {0, ckP1, ""},              {0, ckEvolution, ""},
                       {0, ckPieces, "2"},        {2, ckRang, ""},            {2, ckLibelle, "Total"},
                       {2, ckCa, "1\u00A0500,00"},     {2, ckPart, "100,0 %"},     {2, ckP1, ""},
                       {2, ckEvolution, ""},      {3, ckLibelle, ""}};
    for (const Cas& c : cas)
        EXPECT_EQ(Cell(v, c.Ligne, c.K), U(c.Attendu)) << c.Ligne << " " << int(c.K);
    // The handler gets no sender and an impossible column, then a negative row: both give an empty
    // text.
    EXPECT_EQ(v->Tableau()->OnLireCellule(nullptr, 0, 99), QString());
    EXPECT_EQ(v->Tableau()->OnLireCellule(nullptr, -1, 0), QString());

    // A P-1 that exists: the evolution and its sign.
    const qint64 ancienne = Piece({.Date = F.M0.addMonths(-1), .Tiers = F.C001, .Net = 400, .Numero = QStringLiteral("FA-OLD")});
    // The view is already open, so this earlier sale of 400 shows only after the next calculation.
    Ligne(ancienne, {.Article = F.X, .Quantite = 1, .Montant = 400});
    // Free dates starting at F.M0 put the sale made a month earlier in the period compared with.
    ASSERT_TRUE(v->ListePeriode()->ChoisirCode(QStringLiteral("LIBRE")));
    v->ChampDu()->SetValeur(DateHeure::Depuis(F.M0));
    v->ChampAu()->SetValeur(DateHeure::Depuis(F.M1.addMonths(1).addDays(-1)));
    v->ChampAu()->OnValider(v->ChampAu());
    ASSERT_EQ(Cell(v, 0, ckCode), QStringLiteral("C001"));
    EXPECT_EQ(Cell(v, 0, ckP1), U("400,00"));
    // C001 goes from 400 to 800, so (800 - 400) / 400 = +100 %.
    EXPECT_EQ(Cell(v, 0, ckEvolution), U("+100,0 %"));
    // C002 sold nothing before, so there is no evolution to show.
    EXPECT_EQ(Cell(v, 1, ckEvolution), U(""));
    // The totals row compares the totals and does not average the rows: (1 500 - 400) / 400 = +275
    // %.
    EXPECT_EQ(Cell(v, 2, ckEvolution), U("+275,0 %"));
}

// Names sort as a French reader sorts them: « Émile » before « Zoé », not after.
TEST_F(VueStatistiques, TriDesNomsALaFrancaise)
{
    F.Construire();
    Connexion().DansTransaction([this] {
        // C001 comes first in the engine's order, so naming it Zoé makes the sort change the
        // order. By character codes É comes after Z, and a plain comparison would leave Zoé first.
        Connexion().Executer(QStringLiteral("UPDATE TIERS_ADRESSES SET NOM = ? WHERE ID_TIERS = ?"), {U("Zoé Château"), F.C001});
        Connexion().Executer(QStringLiteral("UPDATE TIERS_ADRESSES SET NOM = ? WHERE ID_TIERS = ?"), {U("Émile Lefèvre"), F.C002});
    });
    auto* v = Vue("STATS.CLIENTS");
    // The first click on a text column sorts upwards, the next one downwards.
    v->Tableau()->OnEnTeteClic(v->Tableau(), Col(v, ckLibelle));
    EXPECT_EQ(ColonneTextes(v, ckLibelle), (QStringList{U("Émile Lefèvre"), U("Zoé Château")}));
    v->Tableau()->OnEnTeteClic(v->Tableau(), Col(v, ckLibelle));
    EXPECT_EQ(ColonneTextes(v, ckLibelle), (QStringList{U("Zoé Château"), U("Émile Lefèvre")}));
}

// Clicks on headings, then what keeps the sort and what drops it. The sort rearranges the display;
// the engine's own order, largest amount first, is what it falls back to.
TEST_F(VueStatistiques, TriParEnTete)
{
    F.Construire();
    auto* v = Vue("STATS.CLIENTS");
    auto codes = [v] { return ColonneTextes(v, ckCode); };
    const QStringList moteur = {"C001", "C002"};
    ASSERT_EQ(codes(), moteur);
    struct Cas {
        TxColonneStat K;
        QStringList Premier, Second;
    };
    // The first click sorts numbers downwards and texts upwards. By label C002 comes first, since
    // Carrosserie Lenoir comes before Garage Martin.
    const Cas cas[] = {{ckQuantite, {"C001", "C002"}, {"C002", "C001"}},
                       {ckCode, {"C001", "C002"}, {"C002", "C001"}},
                       {ckLibelle, {"C002", "C001"}, {"C001", "C002"}},
                       // Equal keys keep the engine's order both ways.
                       {ckPieces, moteur, moteur}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(int(c.K));
        v->Tableau()->OnEnTeteClic(v->Tableau(), Col(v, c.K));
        EXPECT_EQ(codes(), c.Premier);
        // Each new column starts in its own direction, whatever the direction left by the column
        // before.
        EXPECT_EQ(v->TriDecroissant(), !(c.K == ckCode || c.K == ckLibelle));
        // The arrow is added to the title, which is why Col finds columns by kind and not by
        // title.
        EXPECT_TRUE(v->Tableau()->Colonnes()[Col(v, c.K)].Titre.endsWith(v->TriDecroissant() ? U(" ▼") : U(" ▲")));
        v->Tableau()->OnEnTeteClic(v->Tableau(), Col(v, c.K));
        EXPECT_EQ(codes(), c.Second);
        // The rank numbers the rows as displayed: it stays 1, 2 even when the customers change
        // places.
        EXPECT_EQ(ColonneTextes(v, ckRang), (QStringList{"1", "2"}));
    }
    // "N°" ignores clicks; the sort survives "Actualiser" and goes with a change of choices.
    v->Tableau()->OnEnTeteClic(v->Tableau(), Col(v, ckQuantite));
    v->Tableau()->OnEnTeteClic(v->Tableau(), Col(v, ckQuantite));
    ASSERT_EQ(codes(), (QStringList{"C002", "C001"}));
    v->Tableau()->OnEnTeteClic(v->Tableau(), Col(v, ckRang));
    EXPECT_EQ(codes(), (QStringList{"C002", "C001"}));
    Clic(v->BoutonActualiser());
    EXPECT_EQ(codes(), (QStringList{"C002", "C001"}));
    // The sort was applied again to the new result, on the same column.
    EXPECT_EQ(v->TriColonne(), Col(v, ckQuantite));
    v->CaseProvisoires()->Cliquer();
    // -1 stands for no sorted column.
    EXPECT_EQ(v->TriColonne(), -1);
    EXPECT_EQ(codes(), moteur);
    // A drill-down and "Retour" reset it too.
    v->Tableau()->OnEnTeteClic(v->Tableau(), Col(v, ckQuantite));
    v->Tableau()->OnEnTeteClic(v->Tableau(), Col(v, ckQuantite));
    // Row numbers are those of the grid as sorted, so this opens C002 and not the engine's first
    // row.
    v->ActiverLigne(0);
    EXPECT_EQ(v->TriColonne(), -1);
    Clic(v->BoutonRetour());
    EXPECT_EQ(v->TriColonne(), -1);
    EXPECT_EQ(codes(), moteur);
}

// The three charts are drawn from the one result already computed. Checks how many groups each
// takes, how they are linked to the rows and that changing chart computes nothing.
TEST_F(VueStatistiques, GraphiquesSansCalcul)
{
    // Sets the day the periods are counted from to today, so that documents dated yesterday fall
    // in the preset period.
    DefinirHorlogePeriode(DateHeure::Depuis(QDate::currentDate()));
    const QDate jour = QDate::currentDate().addDays(-1);
    // Thirty customers with amounts from 100 to 390, so the engine puts K29 first and K00 last.
    // The two-digit codes make the order by code the exact reverse.
    for (int i = 0; i < 30; ++i) {
        const int32_t c = TiersNomme(QStringLiteral("K%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Client %1").arg(i));
        Piece({.Date = jour, .Tiers = c, .Net = double(100 + i * 10)});
    }
    auto* v = Vue("STATS.CLIENTS");
    const int n = v->NbCalculs();
    // The result's rows do not include the totals, unlike the grid's count.
    ASSERT_EQ(v->Resultat().Lignes.size(), 30);
    // Histogram: the 12 first of the engine's order whatever the grid's sort.
    v->Tableau()->OnEnTeteClic(v->Tableau(), Col(v, ckCode));
    EXPECT_EQ(Cell(v, 0, ckCode), QStringLiteral("K00"));
    EXPECT_EQ(v->Barres()->NbValeurs(), 12);
    QVector<int> douze;
    for (int i = 0; i < 12; ++i)
        douze << i;
    // Each entry is the index, in the result, of the row behind a bar. 0 to 11 shows that the
    // chart ignores the grid's sort.
    EXPECT_EQ(v->LignesGraphique(), douze);
    EXPECT_EQ(v->Resultat().Lignes[0].Code, QStringLiteral("K29"));
    EXPECT_EQ(v->CarteGraphique()->SousTitre(), U("Les 12 premiers"));
    EXPECT_EQ(v->CarteGraphique()->Titre(), U("Histogramme"));

    // Ring: five groups and "Autres" in the muted colour.
    Clic(v->BoutonGraphique(gsCamembert));
    EXPECT_TRUE(v->Anneau()->isVisible());
    EXPECT_FALSE(v->Barres()->isVisible());
    EXPECT_EQ(v->BoutonGraphique(gsCamembert)->Genre(), TxGenreBouton::gbPrimaire);
    EXPECT_EQ(v->BoutonGraphique(gsHistogramme)->Genre(), TxGenreBouton::gbSecondaire);
    const QVector<TxPartGraphique>& parts = v->Anneau()->Parts();
    // Thirty groups would be unreadable in a ring: the first five keep a part each and the other
    // 25 share the sixth.
    ASSERT_EQ(parts.size(), 6);
    EXPECT_EQ(parts[5].Libelle, U("Autres"));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(parts[k].Couleur, CouleurPart(k, 6)) << k;
    // One less than the parts, because "Autres" gathers several rows and has none of its own to
    // open.
    EXPECT_EQ(v->LignesGraphique().size(), 5);
    EXPECT_EQ(v->CarteGraphique()->Titre(), U("Camembert"));
    Clic(v->BoutonGraphique(gsCourbe));
    EXPECT_TRUE(v->Courbe()->isVisible());
    EXPECT_EQ(v->CarteGraphique()->SousTitre(), U("Mois par mois"));
    // A point of the curve is a month and not a group, so no row lies behind it.
    EXPECT_TRUE(v->LignesGraphique().isEmpty());
    EXPECT_EQ(v->NbCalculs(), n);

    // "Mois": every month, no subtitle; the chart kind survives.
    Clic(v->BoutonGraphique(gsHistogramme));
    ASSERT_TRUE(v->ListeAxe()->ChoisirCode(QStringLiteral("MOIS")));
    // The limit of 12 does not hold for months, which would lose part of the period.
    EXPECT_EQ(v->Barres()->NbValeurs(), v->Resultat().Lignes.size());
    EXPECT_EQ(v->CarteGraphique()->SousTitre(), QString());
    // Each bar says its month, "mmm yy".
    ASSERT_FALSE(v->Resultat().Lignes.isEmpty());
    const QDate mois = v->Resultat().Lignes[0].DatePiece.VersDate();
    // The French locale is named here so that the expected text does not depend on the machine's
    // language.
    EXPECT_EQ(v->Barres()->Libelles().value(0), QLocale(QLocale::French).toString(mois, QStringLiteral("MMM yy")));
}

// A ring cannot draw a negative share: such a group gets no part, but it still counts when colours
// are given out.
TEST_F(VueStatistiques, AnneauDesSeulsGroupesPositifs)
{
    F.Construire();
    // C003 only has a credit note: a negative group.
    const int32_t c3 = TiersNomme(QStringLiteral("C003"), QStringLiteral("Avoir seul"));
    // A credit note is entered with a positive amount and counts as negative, so C003 stands at
    // -50.
    Piece({.Type = QStringLiteral("AVOCLI"), .Date = F.M1, .Tiers = c3, .Net = 50});
    auto* v = Vue("STATS.CLIENTS");
    Clic(v->BoutonGraphique(gsCamembert));
    const QVector<TxPartGraphique>& parts = v->Anneau()->Parts();
    // Three rows in the result, two of them positive.
    ASSERT_EQ(parts.size(), 2);
    // The colours are those of a series of three, the number of groups before the negative one was
    // left out.
    EXPECT_EQ(parts[0].Couleur, CouleurPart(0, 3));
    EXPECT_EQ(parts[1].Couleur, CouleurPart(1, 3));
    EXPECT_NE(parts[1].Couleur, CouleurPart(2, 3));
    // A click on a part drills down to that group.
    v->Anneau()->OnPartClic(v->Anneau(), 1);
    EXPECT_EQ(v->Demande().Axe, asPiece);
    EXPECT_EQ(v->Demande().IdTiers, F.C002);
}

// The whole way down and back: a row opens its documents, a document opens its form, and "Retour"
// restores the choices. Then come the rows that open nothing and the months, whose bounds need
// care.
TEST_F(VueStatistiques, DetailRetourEtOuvertureDesDocuments)
{
    F.Construire();
    // A second kind of credit note, numbered so that it can be found among the documents of C002.
    const qint64 ava = Piece({.Type = QStringLiteral("AVACLI"), .Date = F.M1, .Tiers = F.C002, .Net = 10, .Numero = QStringLiteral("AA1")});
    auto* v = Vue("STATS.CLIENTS");
    ASSERT_TRUE(v->ListePeriode()->ChoisirCode(QStringLiteral("LIBRE")));
    // Starts on the fourth day counted from F.M0, so that the month opened at the end has a
    // beginning to cut off.
    v->ChampDu()->SetValeur(DateHeure::Depuis(F.M0.addDays(3)));
    v->ChampAu()->SetValeur(DateHeure::Depuis(F.T));
    v->ChampAu()->OnValider(v->ChampAu());
    v->CaseMontant()->Cliquer();
    // A copy of the request, to compare with the one found after "Retour".
    const TxDemandeStat avant = v->Demande();

    // Double click on the second customer's row.
    QTest::mouseClick(v->Tableau(), Qt::LeftButton, {}, v->Tableau()->RectDeCellule(1, 1).center());
    QTest::mouseDClick(v->Tableau(), Qt::LeftButton, {}, v->Tableau()->RectDeCellule(1, 1).center());
    ASSERT_EQ(v->Demande().Axe, asPiece);
    EXPECT_EQ(v->Demande().IdTiers, F.C002);
    EXPECT_EQ(v->ListeTiers()->Valeur(), QStringLiteral("C002"));
    // The detail is not an axis of the list: the list goes on showing the axis it was reached
    // from.
    EXPECT_EQ(v->ListeAxe()->Valeur(), QStringLiteral("TIERS"));
    EXPECT_TRUE(v->BoutonRetour()->isVisible());
    EXPECT_EQ(v->CarteListe()->Titre(), U("Le détail : les documents"));
    using K = QVector<TxColonneStat>;
    // No amount column, since the amounts were unchecked before the drill-down.
    EXPECT_EQ(Kinds(v), (K{ckDate, ckCode, ckLibelle, ckQuantite}));
    const QStringList docs = ColonneTextes(v, ckCode);
    EXPECT_TRUE(docs.contains(QStringLiteral("AA1"))) << docs.join(u',').toStdString();

    // A credit note opens in the credit-note form.
    const int r = docs.indexOf(QStringLiteral("AA1"));
    v->ActiverLigne(r);
    // The opening is recorded by the fixture's hook; no editor exists in this test.
    ASSERT_EQ(FFiches.size(), 1);
    EXPECT_EQ(FFiches[0].Vue, QStringLiteral("VENTES.AVOIRS.FICHE"));
    EXPECT_EQ(FFiches[0].Enreg, QString::number(ava));
    EXPECT_EQ(FFiches[0].Droit, QStringLiteral("VENTES.AVOIRS"));
    // Another choice while on the detail keeps it.
    v->CaseP1()->Cliquer();
    EXPECT_EQ(v->Demande().Axe, asPiece);
    // Changing an option on the detail must not add a step to the way back.
    EXPECT_EQ(v->NbRetours(), 1);

    // "Retour": the choices, free dates, filters and axis back; the boxes as they are now.
    v->CaseMontant()->Cliquer();
    Clic(v->BoutonRetour());
    // The saved request was for quantities alone and the present one is not, yet the signatures
    // match: the choice of measure is no part of the signature, in line with its never causing a
    // calculation.
    EXPECT_EQ(SignatureStat(v->Demande()), SignatureStat(avant));
    EXPECT_EQ(v->ChampDu()->Valeur(), DateHeure::Depuis(F.M0.addDays(3)));
    EXPECT_TRUE(v->ChampDu()->isVisible());
    // -1 means nothing is chosen in the customer list any more.
    EXPECT_EQ(v->ListeTiers()->IndexElement(), -1);
    EXPECT_TRUE(v->CaseMontant()->Coche());
    EXPECT_FALSE(v->Demande().QuantiteSeule);
    EXPECT_FALSE(v->BoutonRetour()->isVisible());
    EXPECT_EQ(v->CarteListe()->Titre(), U("Par client"));

    // Refused drill-downs: category, country, department; the totals row.
    for (const char* axe : {"CATEGORIE", "PAYS", "DEPARTEMENT"}) {
        ASSERT_TRUE(v->ListeAxe()->ChoisirCode(QString::fromLatin1(axe)));
        ASSERT_GT(v->Tableau()->NbLignes(), 0) << axe;
        // Taken after the change of axis, which computes, so that only the activation is measured.
        const int n = v->NbCalculs();
        v->ActiverLigne(0);
        // The list keeps the axis value plus one as its data, hence the subtraction. Equality
        // shows that the view did not go to the documents.
        EXPECT_EQ(v->Demande().Axe, v->ListeAxe()->DonneeCourante() - 1) << axe;
        EXPECT_EQ(v->NbCalculs(), n) << axe;
    }
    ASSERT_TRUE(v->ListeAxe()->ChoisirCode(QStringLiteral("TIERS")));
    // The last row is the totals, which stand for no single customer.
    v->ActiverLigne(v->Tableau()->NbLignes() - 1);
    EXPECT_EQ(v->NbRetours(), 0);
    // These refusals are silent: a double click with nothing behind it shows no box.
    EXPECT_TRUE(FBoites.isEmpty()) << FBoites.join(u'/').toStdString();

    // A month is clipped to the request's start.
    ASSERT_TRUE(v->ListeAxe()->ChoisirCode(QStringLiteral("MOIS")));
    ASSERT_GT(v->Tableau()->NbLignes(), 0);
    v->ActiverLigne(0);
    ASSERT_EQ(v->Demande().Axe, asPiece);
    // The month begins at its first day but the request three days after F.M0; the later of the
    // two is kept, otherwise the detail would list documents the row did not count.
    EXPECT_EQ(v->Demande().Periode.Du, DateHeure::Depuis(F.M0.addDays(3)));
    // The request goes on past this month, so here the month's own last day is the bound.
    EXPECT_EQ(v->Demande().Periode.Au, DateHeure::Depuis(QDate(F.M0.year(), F.M0.month(), F.M0.daysInMonth())));
    // A change of axis leaves the detail and empties the way back.
    ASSERT_TRUE(v->ListeAxe()->ChoisirCode(QStringLiteral("ARTICLE")));
    EXPECT_EQ(v->Demande().Axe, asArticle);
    EXPECT_EQ(v->NbRetours(), 0);
}

// A drill-down's filter shows in its list on the left, and goes with "Retour".
TEST_F(VueStatistiques, FiltreDuDetailDansSaListe)
{
    F.Construire();
    Connexion().DansTransaction([] {
        auto q = Connexion().Requete(
            QStringLiteral("UPDATE OR INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('MOT', 'Moteur') MATCHING (CODE)"));
        q->Executer();
    });
    // An update that returns the id, so that the same helper as for the insertions can run it.
    Inserer(QStringLiteral("UPDATE ARTICLES SET FAMILLE = 'MOT' WHERE ID_ARTICLE = ? RETURNING ID_ARTICLE"), {F.X});
    auto* v = Vue("STATS.ARTICLES");
    // An axis, the label of the row to open, and a function that reads the list where the filter
    // should then show.
    struct Cas {
        const char* Axe;
        QString Libelle;
        std::function<QString()> Montre;
    };
    const Cas cas[] = {{"ARTICLE", QStringLiteral("Article X"), [v] { return v->ListeArticle()->Valeur(); }},
                       {"FAMILLE", QStringLiteral("Moteur"), [v] { return v->ListeFamille()->Valeur(); }}};
    // The lists give codes while the rows are found by label, hence the separate expected values.
    const QStringList attendus = {QStringLiteral("X"), QStringLiteral("MOT")};
    for (int i = 0; i < 2; ++i) {
        const Cas& c = cas[i];
        SCOPED_TRACE(c.Axe);
        ASSERT_TRUE(v->ListeAxe()->ChoisirCode(QString::fromLatin1(c.Axe)));
        const int r = ColonneTextes(v, ckLibelle).indexOf(c.Libelle);
        ASSERT_GE(r, 0);
        // Empty before the drill-down, so the value read afterwards can only come from it.
        EXPECT_EQ(c.Montre(), QString());
        v->ActiverLigne(r);
        ASSERT_EQ(v->Demande().Axe, asPiece);
        EXPECT_EQ(c.Montre(), attendus[i]);
        EXPECT_EQ(v->ListeAxe()->Valeur(), QString::fromLatin1(c.Axe));
        Clic(v->BoutonRetour());
        EXPECT_EQ(c.Montre(), QString());
        EXPECT_EQ(v->ListeAxe()->Valeur(), QString::fromLatin1(c.Axe));
    }
}

// In a window of its own there is no editor: a document opens nowhere.
TEST_F(VueStatistiques, FenetreSepareeNOuvreAucunDocument)
{
    F.Construire();
    auto* v = new TxVueStatistiques;
    v->SetCle(QStringLiteral("STATS.CLIENTS"));
    v->SetSurPlace(true);
    // Takes the place of the fixture's own window: the view has to find itself inside a
    // TxFenetreEcran for this behaviour to show.
    std::unique_ptr<TxFenetreEcran> fenetre(TxFenetreEcran::CreerPour(v, QStringLiteral("STATS.CLIENTS")));
    ASSERT_TRUE(fenetre);
    fenetre->resize(1300, 800);
    v->Activer();
    ASSERT_GT(v->Tableau()->NbLignes(), 1);
    // The drill-down itself still works in such a window; the second activation, on a document, is
    // the one that must do nothing.
    v->ActiverLigne(0);
    ASSERT_EQ(v->Demande().Axe, asPiece);
    ASSERT_GT(v->Tableau()->NbLignes(), 1);
    v->ActiverLigne(0);
    EXPECT_TRUE(FFiches.isEmpty());
}

// Some purchase documents are counted by the statistics but have no form to open. One of each sort
// is made, so that the silence of the first can be told from a failure of the second.
TEST_F(VueStatistiques, AchatsHorsTableNeSOuvrentPas)
{
    DefinirHorlogePeriode(DateHeure::Depuis(QDate::currentDate()));
    const QDate jour = QDate::currentDate().addDays(-1);
    const int32_t fou = TiersNomme(QStringLiteral("F001"), QStringLiteral("Pièces Auto"), QStringLiteral("FOURNISSEUR"));
    const int32_t x = Article(QStringLiteral("X"));
    LigneAchat(PieceAchat(QStringLiteral("FACFOU"), jour, fou, 300, QStringLiteral("FF1")), x, 3, 300);
    LigneAchat(PieceAchat(QStringLiteral("BRFOU"), jour, fou, 100, QStringLiteral("BR1")), x, 1, 100);
    auto* v = Vue("STATS.FOURNISSEURS");
    // Goods receipts are not counted by default; once checked, 300 and 100 make the 400 expected
    // below.
    v->CasePiece(psLivraisons)->Cliquer();
    ASSERT_EQ(Cell(v, 0, ckCode), QStringLiteral("F001"));
    EXPECT_EQ(Cell(v, 0, ckCa), U("400,00"));
    v->ActiverLigne(0);
    ASSERT_EQ(v->Demande().Axe, asPiece);
    const QStringList docs = ColonneTextes(v, ckCode);
    ASSERT_EQ(docs.size(), 2);
    v->ActiverLigne(docs.indexOf(QStringLiteral("BR1")));
    EXPECT_TRUE(FFiches.isEmpty());
    // The same gesture on the invoice does open a form, so it is the kind of document that made
    // the difference.
    v->ActiverLigne(docs.indexOf(QStringLiteral("FF1")));
    ASSERT_EQ(FFiches.size(), 1);
    EXPECT_EQ(FFiches[0].Vue, QStringLiteral("ACHATS.FACTURES.FICHE"));
}

TEST_F(VueStatistiques, FiltreArticleChoisiEtEffacerLesFiltres)
{
    F.Construire();
    bool choisir = false;
    // Stands in for the article picker. It fills in an id even when it answers no, so the view
    // must go by the answer and not by the id.
    SurChoisirArticle = [&](int32_t& id, const QString&, const QString&, const QString&) {
        id = F.Y;
        return choisir;
    };
    auto* v = Vue("STATS.CLIENTS");
    const int n = v->NbCalculs();
    // Cancelled: nothing.
    v->ListeArticle()->Derouler();
    EXPECT_EQ(v->NbCalculs(), n);
    // The list starts empty and is not filled by a cancelled choice: it holds the picked article
    // and not the whole catalogue.
    EXPECT_EQ(v->ListeArticle()->NbElements(), 0);
    choisir = true;
    v->ListeArticle()->Derouler();
    // The choice itself computes, without "Actualiser".
    EXPECT_EQ(v->NbCalculs(), n + 1);
    EXPECT_EQ(v->Demande().IdArticle, F.Y);
    EXPECT_EQ(v->ListeArticle()->Valeur(), QStringLiteral("Y"));
    EXPECT_EQ(v->ListeArticle()->Libelle(), QStringLiteral("Article Y"));
    // Only C001 bought Y.
    EXPECT_EQ(ColonneTextes(v, ckCode), QStringList{QStringLiteral("C001")});

    // A representative's detail, then "Effacer les filtres": every filter goes, the detail stays.
    ASSERT_TRUE(v->ListeAxe()->ChoisirCode(QStringLiteral("REPRESENTANT")));
    ASSERT_GT(v->Tableau()->NbLignes(), 1);
    v->ActiverLigne(0);
    ASSERT_EQ(v->Demande().Axe, asPiece);
    EXPECT_GT(v->Demande().IdRepresentant, 0);
    // The list of representatives keeps their ids as data, which is how the drill-down selects the
    // right one.
    EXPECT_EQ(v->ListeRepresentant()->DonneeCourante(), v->Demande().IdRepresentant);
    v->LienEffacer()->OnClick(v->LienEffacer());
    EXPECT_EQ(v->Demande().IdArticle, 0);
    EXPECT_EQ(v->Demande().IdRepresentant, 0);
    // The picked article was the list's only entry, so it is removed and not just unselected.
    EXPECT_EQ(v->ListeArticle()->NbElements(), 0);
    EXPECT_EQ(v->Demande().Axe, asPiece);
    // Filters that have no control on the left are cleared as well.
    EXPECT_EQ(v->Demande().IdAtelier, 0);
    EXPECT_TRUE(v->Demande().Nature.isEmpty());
}

// The customer or supplier search opens the pick dialog of its direction;
// the row picked becomes the filter and is computed once.
TEST_F(VueStatistiques, RechercheDuClientOuDuFournisseur)
{
    F.Construire();
    // The suppliers' case needs a supplier with a purchase, or its grid would stay empty after the
    // choice.
    const int32_t f1 = TiersNomme(QStringLiteral("F001"), QStringLiteral("Pièces Auto Nord"), QStringLiteral("FOURNISSEUR"));
    LigneAchat(PieceAchat(QStringLiteral("FACFOU"), F.M1, f1, 400, QStringLiteral("FF1")), F.X, 2, 400);
    // The view's key, the row to pick in the dialog, then the id and the code that must become the
    // filter.
    struct Cas {
        const char* Cle;
        int Rang;
        int32_t Attendu;
        const char* Code;
    };
    const Cas cas[] = {{"STATS.CLIENTS", 1, F.C002, "C002"}, {"STATS.FOURNISSEURS", 0, f1, "F001"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Cle);
        bool choisir = false;
        int ouvertures = 0;
        // Replaces the fixture's hook for this test: it works the dialog's own list, found by its
        // object name, and answers as the user would.
        SurMontrerModal = [&](QDialog* d) {
            ++ouvertures;
            if (!choisir)
                return int(mrCancel);
            auto* liste = d->findChild<TZov_Liste*>(QStringLiteral("Lignes"));
            EXPECT_TRUE(liste);
            // With fewer rows than expected it cancels, so the checks below fail plainly instead
            // of going on without a selection.
            if (!liste || liste->count() <= c.Rang)
                return int(mrCancel);
            liste->setCurrentRow(c.Rang);
            return int(mrOk);
        };
        auto* v = Vue(c.Cle);
        const int n = v->NbCalculs();
        v->ListeTiers()->Derouler();
        EXPECT_EQ(ouvertures, 1);
        // Opening the search and cancelling it leaves the request as it was.
        EXPECT_EQ(v->NbCalculs(), n);
        EXPECT_EQ(v->Demande().IdTiers, 0);
        choisir = true;
        v->ListeTiers()->Derouler();
        EXPECT_EQ(ouvertures, 2);
        EXPECT_EQ(v->Demande().IdTiers, c.Attendu);
        EXPECT_EQ(v->ListeTiers()->Valeur(), QString::fromLatin1(c.Code));
        EXPECT_EQ(v->NbCalculs(), n + 1);
        // The grid is reduced to the third party picked, which shows that the filter reached the
        // calculation and not just the list.
        EXPECT_EQ(ColonneTextes(v, ckCode), QStringList{QString::fromLatin1(c.Code)});
    }
}

// A workshop's detail: its filter has no control and no place in the
// signature, so "Effacer les filtres" must compute the detail again.
TEST_F(VueStatistiques, EffacerLesFiltresSurLeDetailDUnAtelier)
{
    F.Construire();
    // A workshop with article X attached to it and not Y, so that filtering on it must leave some
    // documents out.
    const int32_t atelier =
        int32_t(Inserer(QStringLiteral("INSERT INTO ATELIERS (CODE, LIBELLE) VALUES ('MEC', 'Mécanique') RETURNING ID_ATELIER")));
    Inserer(QStringLiteral("INSERT INTO ARTICLES_RIVURA (ID_ARTICLE, ID_ATELIER, NATURE_RIVURA) VALUES (?, ?, 'MO') RETURNING ID_ARTICLE"),
            {F.X, atelier});
    auto* v = Vue("STATS.CLIENTS");
    ASSERT_TRUE(v->ListeAxe()->ChoisirCode(QStringLiteral("ATELIER")));
    const int mec = ColonneTextes(v, ckLibelle).indexOf(U("Mécanique"));
    ASSERT_GE(mec, 0);
    v->ActiverLigne(mec);
    ASSERT_EQ(v->Demande().Axe, asPiece);
    ASSERT_EQ(v->Demande().IdAtelier, atelier);
    // X only: the invoice and the credit note, not FA2.
    EXPECT_EQ(ColonneTextes(v, ckCode).size(), 2);
    // Counted from the detail, so the one calculation expected below is the clearing's own.
    const int n = v->NbCalculs();
    v->LienEffacer()->OnClick(v->LienEffacer());
    EXPECT_EQ(v->Demande().IdAtelier, 0);
    EXPECT_EQ(v->Demande().Axe, asPiece);
    EXPECT_EQ(v->NbCalculs(), n + 1);
    // FA2 is back, which proves that the documents were read again without the workshop.
    EXPECT_TRUE(ColonneTextes(v, ckCode).contains(QStringLiteral("FA2")));
    // Nothing left to clear: nothing computed.
    v->LienEffacer()->OnClick(v->LienEffacer());
    EXPECT_EQ(v->NbCalculs(), n + 1);
}

// Covers the export from the values handed over to the file read back, with the refusals in
// between. The name and the filter are variables, so one hook serves the successive exports.
TEST_F(VueStatistiques, Export)
{
    F.Construire();
    QTemporaryDir dossier;
    QString propose;
    QString nom = QStringLiteral("stat.xlsx");
    int filtre = 0;
    // Stands in for the file dialog; it keeps the proposed name and answers with the current name
    // and filter, 0 for Excel and 1 for CSV.
    SurDemanderFichierExport = [&](QWidget*, const QString&, const QString& filtres, const QString& p, QString& fichier, int& index) {
        EXPECT_EQ(filtres, U("Classeur Excel (*.xlsx)|*.xlsx|Fichier CSV (*.csv)|*.csv"));
        propose = p;
        fichier = QDir(dossier.path()).filePath(nom);
        index = filtre;
        return true;
    };
    auto* v = Vue("STATS.CLIENTS");
    // Sorted ascending by quantity: C002 first.
    v->Tableau()->OnEnTeteClic(v->Tableau(), Col(v, ckQuantite));
    v->Tableau()->OnEnTeteClic(v->Tableau(), Col(v, ckQuantite));
    QStringList titres;
    QVector<QVariantList> lignes;
    // Gives the headings and the raw values in the order displayed, without the totals row.
    v->Exportables(titres, lignes);
    EXPECT_EQ(titres, (QStringList{U("N°"), "Code", "Client", "Documents", U("Quantité"), "CA HT", "Marge", "Part", "P-1",
                                   U("Évolution")}));
    ASSERT_EQ(lignes.size(), 2);
    // The rank is that of the display: C002 is second for the engine but first here.
    EXPECT_EQ(lignes[0][0].toInt(), 1);
    EXPECT_EQ(lignes[0][1].toString(), QStringLiteral("C002"));
    // A number and not a text, rounded to one decimal: 700 / 1 500 = 46,67, so 46.7.
    EXPECT_DOUBLE_EQ(lignes[0][7].toDouble(), 46.7);
    // With no P-1 the evolution is an invalid value, which leaves the cell empty instead of
    // writing a zero.
    EXPECT_FALSE(lignes[0][9].isValid());

    Clic(v->BoutonExcel());
    // The file name proposed is the title of the list.
    EXPECT_EQ(propose, U("Par client"));
    ASSERT_EQ(FBoites.size(), 1);
    const QString xlsx = QDir(dossier.path()).filePath(QStringLiteral("stat.xlsx"));
    EXPECT_TRUE(FBoites[0].contains(U("2 lignes exportées dans ") + xlsx)) << FBoites[0].toStdString();

    // ".txt" typed with the CSV filter writes ".csv".
    nom = QStringLiteral("stat.txt");
    filtre = 1;
    Clic(v->BoutonExcel());
    // The chosen filter decides the format, and the typed extension is replaced, not added to.
    EXPECT_TRUE(QFile::exists(QDir(dossier.path()).filePath(QStringLiteral("stat.csv"))));
    EXPECT_FALSE(QFile::exists(QDir(dossier.path()).filePath(QStringLiteral("stat.txt"))));

    // Nothing to export; no right to export.
    for (TxPieceStat p : {psFactures, psAvoirs})
        v->CasePiece(p)->Cliquer();
    FBoites.clear();
    Clic(v->BoutonExcel());
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(U("Rien à exporter pour ces choix.")));
    // The view stays open while the user changes, so the right has to be read at the time of the
    // click.
    OuvrirSession(2, false);
    FBoites.clear();
    propose.clear();
    Clic(v->BoutonExcel());
    ASSERT_EQ(FBoites.size(), 1);
    // There is still nothing to export, yet the message is another one: the right is checked
    // before the content.
    EXPECT_FALSE(FBoites[0].contains(U("Rien à exporter")));
    // The file dialog was not reached, or the hook would have kept a name.
    EXPECT_TRUE(propose.isEmpty());

    const QString python = QStringLiteral("/usr/bin/python3");
    // The workbook is read back by another library than the one that wrote it; this part needs
    // openpyxl on the machine.
    EXIGER_CONTROLE(QProcess::execute(python, {"-c", "import openpyxl"}) == 0, "python3-openpyxl");
    QProcess p;
    // Prints the sheet's title, then one line per row with the cells joined by a bar and an empty
    // cell as nothing.
    p.start(python, {"-c", "import sys, openpyxl\nw = openpyxl.load_workbook(sys.argv[1])\nf = w.active\nprint(f.title)\n"
                           "for r in f.iter_rows(values_only=True):\n    print('|'.join('' if c is None else str(c) for c in r))",
                     xlsx});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList sortie = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\n');
    // The sheet's title, the headings and two customers: the totals are not exported.
    ASSERT_EQ(sortie.size(), 4) << sortie.join(u'/').toStdString();
    EXPECT_EQ(sortie[0], QStringLiteral("Statistique"));
    EXPECT_EQ(sortie[1], U("N°|Code|Client|Documents|Quantité|CA HT|Marge|Part|P-1|Évolution"));
    // The file keeps the sort shown on screen, C002 before C001.
    EXPECT_TRUE(sortie[2].startsWith(QStringLiteral("1|C002|Carrosserie Lenoir|"))) << sortie[2].toStdString();
    EXPECT_TRUE(sortie[3].startsWith(QStringLiteral("2|C001|Garage Martin|"))) << sortie[3].toStdString();
}

// A writer that fails: the error goes on to the program's handling, the
// hourglass is gone and no count is announced.
TEST_F(VueStatistiques, EchecDeLEcritureDeLExport)
{
    F.Construire();
    QTemporaryDir dossier;
    SurDemanderFichierExport = [&](QWidget*, const QString&, const QString&, const QString&, QString& fichier, int& index) {
        // The folder "absent" is not created, so the file cannot be opened for writing.
        fichier = QDir(dossier.path()).filePath(QStringLiteral("absent/stat.xlsx"));
        index = 0;
        return true;
    };
    auto* v = Vue("STATS.CLIENTS");
    ASSERT_GT(v->Tableau()->NbLignes(), 1);
    // The error comes out of the click handler itself; the view does not swallow it, unlike an
    // error of the calculation.
    EXPECT_ANY_THROW(Clic(v->BoutonExcel()));
    // The waiting cursor has to be removed on the way out of the error too, or it would stay over
    // the whole program.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(FBoites.isEmpty());
}

// Switches a view with an axis and filters set from sales to purchases and back, to see which
// choices have a meaning on the other side and are kept.
TEST_F(VueStatistiques, VentesOuAchats)
{
    F.Construire();
    auto* v = Vue("STATS.ARTICLES");
    ASSERT_TRUE(v->ListeAxe()->ChoisirCode(QStringLiteral("NATURE")));
    // The list holds only what a search has put in it, so the customer must be added before it can
    // be chosen. The representatives are already listed.
    v->ListeTiers()->Ajouter(QStringLiteral("C001"), QStringLiteral("Garage Martin"), F.C001);
    ASSERT_TRUE(v->ListeTiers()->ChoisirDonnee(F.C001));
    ASSERT_TRUE(v->ListeRepresentant()->ChoisirDonnee(F.R1));
    v->ListeArticle()->Ajouter(QStringLiteral("X"), QStringLiteral("Article X"), F.X);
    ASSERT_TRUE(v->ListeArticle()->ChoisirDonnee(F.X));
    // Chosen from code, the lists say nothing: "Actualiser" reads them.
    Clic(v->BoutonActualiser());
    ASSERT_EQ(v->Demande().IdTiers, F.C001);
    const int n = v->NbCalculs();

    // The direction already shown: nothing.
    Clic(v->BoutonSens(false));
    // Clicking the current direction must not compute or lose the filters.
    EXPECT_EQ(v->NbCalculs(), n);
    Clic(v->BoutonSens(true));
    EXPECT_TRUE(v->Achat());
    EXPECT_TRUE(v->Demande().Achat);
    EXPECT_EQ(v->NbCalculs(), n + 1);
    // Nature is no purchase axis: back to the article; the third-party filters go, the article stays.
    EXPECT_EQ(v->Demande().Axe, asArticle);
    EXPECT_EQ(v->ListeAxe()->Valeur(), QStringLiteral("ARTICLE"));
    EXPECT_EQ(v->Demande().IdTiers, 0);
    EXPECT_EQ(v->Demande().IdRepresentant, 0);
    EXPECT_EQ(v->Demande().IdArticle, F.X);
    EXPECT_EQ(v->ListeArticle()->Valeur(), QStringLiteral("X"));
    // The entry was a customer, which means nothing among suppliers, so it is removed and not just
    // unselected.
    EXPECT_EQ(v->ListeTiers()->NbElements(), 0);
    EXPECT_FALSE(v->ListeRepresentant()->isVisible());
    EXPECT_EQ(v->EtiquetteTiers()->Texte(), U("Fournisseur"));
    EXPECT_EQ(v->CasePiece(psDevis)->Libelle(), U("Demandes de prix"));
    EXPECT_EQ(v->BoutonSens(true)->Genre(), TxGenreBouton::gbPrimaire);
    EXPECT_EQ(v->BoutonSens(false)->Genre(), TxGenreBouton::gbSecondaire);
    EXPECT_TRUE(v->CarteListe()->SousTitre().startsWith(U("Achats · "))) << v->CarteListe()->SousTitre().toStdString();

    // An axis both directions have stays.
    ASSERT_TRUE(v->ListeAxe()->ChoisirCode(QStringLiteral("DEPARTEMENT")));
    // Going back to sales from an axis that exists on both sides; the article filter is not
    // checked again here.
    Clic(v->BoutonSens(false));
    EXPECT_FALSE(v->Achat());
    EXPECT_EQ(v->Demande().Axe, asDepartement);
    EXPECT_TRUE(v->ListeRepresentant()->isVisible());
}
