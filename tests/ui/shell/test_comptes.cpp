// The accounts screens on an embedded dossier with an active administrator:
// the rights grid of an account, the groups dialog, the users list, and the
// whole road from the main window's navigation to the rights a later login
// reads.
#include "core/Connexion.h"
#include "core/DroitsEnVigueur.h"
#include "core/Journal.h"
#include "core/Postes.h"
#include "core/Exemple.h"
#include "core/Session.h"
#include "core/Utilisateurs.h"
#include "data/lists/LectureFond.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "tests/ui/shell/RepondeurEssai.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Droits.h"
#include "ui/shell/Groupes.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Rail.h"
#include "ui/shell/Utilisateurs.h"

#include <QLineEdit>
#include <QTest>

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Shared by zoe and by several accounts the tests add; the login tests authenticate zoe with it.
const QString MdpZoe = QStringLiteral("Zoe-mdp-2026-ok");

// Each test starts with two accounts, the administrator « patron » and the ordinary « zoe », and a
// session opened as patron. A test that needs another identity replaces that session itself.
class Comptes : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    int32_t FAdmin = 0, FZoe = 0;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        // Released here and again in TearDown, so that no test works on a navigation tree left by
        // another.
        TxNavigation::Liberer();
        // The last two arguments are the administrator flag and the flag for a password to change
        // at login.
        FAdmin = TxUtilisateurs::Creer(QStringLiteral("patron"), QStringLiteral("Camille Martin"), {},
                                       QStringLiteral("Patron-mdp-2026"), true, false);
        FZoe = TxUtilisateurs::Creer(QStringLiteral("zoe"), QStringLiteral("Zoé Petit"), {}, MdpZoe, false, false);
        OuvrirSession(FAdmin, QStringLiteral("patron"), true);
    }
    // The order matters: the window goes first, then the session and the navigation, and the
    // database last, once the background reads are over.
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        FFenetre.reset();
        // Objects given to deleteLater wait for an event loop that no longer runs here, so their
        // deletion is forced while the session and the database still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Session().Fermer();
        Session().DefinirDroits({});
        TxNavigation::Liberer();
        // An empty class takes the screen's key, so a view registered by one test does not reach
        // the next.
        TxRegistreVues::Enregistrer(QStringLiteral("ADMIN.UTILISATEURS"), TxClasseVue());
        // A timeout records a failure but does not stop the method, so the base fixture is taken
        // down in either case.
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TestBaseEmbarquee::TearDown();
    }
    // Fills the session by hand, with no password check and no read of the account: what the tests
    // pass is what the session holds, whatever the database says. Rights left out of the call
    // replace the former ones with none.
    static void OuvrirSession(int32_t id, const QString& code, bool admin, const TxDictionnaireDroits& droits = {})
    {
        TxUtilisateur u;
        u.Id = id;
        u.Code = code;
        u.EstAdmin = admin;
        Session().Ouvrir(u);
        Session().DefinirDroits(droits);
        TxOptionsFines o;
        o.VoitPrixAchat = true;
        Session().DefinirOptions(o);
    }
    // The index found also serves as the row number in the rights grid, since both follow the same
    // order. An absent key gives -1.
    static int Ligne(const QVector<TxLigneDroit>& lignes, const QString& cle)
    {
        for (int i = 0; i < lignes.size(); ++i)
            if (lignes[i].Cle == cle)
                return i;
        return -1;
    }
    // A box of the rights grid toggled as a user would: the cell made
    // current, then Space.
    static void Cocher(TZov_Tableau* t, int ligne, TxDroit droit)
    {
        // Column 0 holds no right, so the right at index 0 of DroitsColonnes is in column 1, the
        // next in column 2. The search has no upper bound: the right asked for must be in that
        // table.
        int col = 1;
        while (DroitsColonnes[col - 1] != droit)
            ++col;
        t->AllerA(ligne, col, false);
        QTest::keyClick(t, Qt::Key_Space);
    }
    // The label must match exactly, ellipsis included, and the first match wins. With no match a
    // failure is recorded and null returned, so a caller that chains a click relies on the label
    // existing.
    static TZov_Bouton* Bouton(QWidget* parent, const QString& libelle)
    {
        for (TZov_Bouton* b : parent->findChildren<TZov_Bouton*>())
            if (b->Libelle() == libelle)
                return b;
        ADD_FAILURE() << "pas de bouton " << qPrintable(libelle);
        return nullptr;
    }
    // A second call in the same test replaces the former window, so a view obtained earlier must
    // no longer be used.
    TxVueUtilisateurs* OuvrirEcran()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1300, 600);
        auto* v = new TxVueUtilisateurs();
        v->SetCle(QStringLiteral("ADMIN.UTILISATEURS"));
        FFenetre->Montrer(v);
        v->Activer();
        // Tests read rows as soon as this returns, so it waits until no read is running and no
        // timer is armed. After 20 seconds it records a failure and still returns the view.
        EXPECT_TRUE(Attendre([v] { return !v->Grille()->LectureEnCours() && !v->Grille()->MinuterieActive(); }, 20000));
        return v;
    }
    // Gives a row of the source, not of the display; StyleLigne needs both, and AffichageDeLigne
    // converts one to the other.
    static int LigneDe(TxVueUtilisateurs* v, const QString& code)
    {
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("CODE")) == code)
                return i;
        return -1;
    }
    // Emptied by TearDown, not left to the fixture's destructor, which would run after the
    // database is gone.
    std::unique_ptr<TxFenetreEssai> FFenetre;
};

TEST_F(Comptes, GrilleDesDroitsDUnCompte)
{
    const QVector<TxLigneDroit> modele = LignesDroits();
    // The number of grid rows, Administration left out. It returns below in the explanation's text
    // and in the counts of saved rows, so a change to the rights model moves them together.
    ASSERT_EQ(modele.size(), 108);
    for (const TxLigneDroit& l : modele)
        EXPECT_FALSE(l.Cle.startsWith(QLatin1String("ADMIN"))) << qPrintable(l.Cle);
    const int ventes = Ligne(modele, QStringLiteral("VENTES"));
    ASSERT_GE(ventes, 0);

    // Answers are queued before the call that opens the dialog. Each function runs while its
    // dialog is up, and the value it returns becomes the dialog's result.
    TxRepondeur r;
    QString apresFermer;
    r.Puis([&](QDialog* d) {
        TxDialogueDroits* dd = TxDialogueDroits::Courant;
        EXPECT_TRUE(dd && dd->Fenetre() == d);
        // A reference to the dialog's own rows, so each click below shows in it at once.
        QVector<TxLigneDroit>& l = dd->Lignes();
        Cocher(dd->Tableau(), ventes, dExporter);
        for (int i = 0; i < l.size(); ++i) {
            // Rubrique holds the index of the heading's row. Ticking Export on VENTES must give
            // View and Export to that row and its children and leave the others empty.
            const bool sous = l[i].Rubrique == ventes || i == ventes;
            EXPECT_EQ(l[i].Droits.Bits(), (sous ? TxDroits{dVoir, dExporter} : TxDroits()).Bits()) << qPrintable(l[i].Cle);
        }
        const int devis = Ligne(l, QStringLiteral("VENTES.DEVIS"));
        // View was set by the heading, so this unticks it. Without View no other right stands: the
        // row goes from View and Export to nothing, while the next row, also under VENTES, keeps
        // its own.
        Cocher(dd->Tableau(), devis, dVoir);
        EXPECT_TRUE(l[devis].Droits.EstVide());
        EXPECT_FALSE(l[devis + 1].Droits.EstVide());
        Bouton(d, QStringLiteral("Tout fermer"))->Cliquer();
        apresFermer = dd->Explication();
        Bouton(d, QStringLiteral("Comme un utilisateur neuf"))->Cliquer();
        for (const TxLigneDroit& x : l)
            EXPECT_EQ(x.Droits.Bits(), (TxDroits{dVoir, dCreer, dModifier, dSupprimer, dValider, dExporter, dImprimer}).Bits());
        // Passing through the empty discount leaves it empty: no limit.
        auto* remise = d->findChild<TZov_Nombre*>();
        // The events go straight to the inner edit, so the check does not depend on the test
        // window really holding the keyboard focus.
        QFocusEvent entree(QEvent::FocusIn), sortie(QEvent::FocusOut);
        QCoreApplication::sendEvent(remise->Edit(), &entree);
        QCoreApplication::sendEvent(remise->Edit(), &sortie);
        QCoreApplication::processEvents();
        EXPECT_TRUE(remise->Edit()->text().isEmpty()) << qPrintable(remise->Edit()->text());
        return int(mrOk);
    });
    EXPECT_TRUE(ReglerDroitsUtilisateur(TxUtilisateurs::Lire(FZoe)));
    // A negative discount is the stored form of « no limit », which is what the field left empty
    // must become.
    EXPECT_LT(TxUtilisateurs::Lire(FZoe).RemiseMax, 0);
    EXPECT_TRUE(apresFermer.startsWith(QStringLiteral("0 ligne ouverte sur 108."))) << qPrintable(apresFermer);
    // One row is saved for each line of the grid. The fallback value differs from the expected
    // one, 0 against 108 here and -1 against 0 below, so a count that could not be read does not
    // pass.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM DROITS WHERE ID_UTILISATEUR = ?"), {FZoe}, 0),
              108);
    EXPECT_EQ(Connexion().ScalaireEntier(
                  QStringLiteral("SELECT COUNT(*) FROM DROITS WHERE ID_UTILISATEUR = ? AND CLE_FONCTION STARTING WITH 'ADMIN'"),
                  {FZoe}, -1),
              0);

    // An administrator: the information, and no grid.
    r.Vus.clear();
    EXPECT_FALSE(ReglerDroitsUtilisateur(TxUtilisateurs::Lire(FAdmin)));
    // The list of dialogs seen was cleared just before, so one means the message alone, without a
    // grid behind it.
    ASSERT_EQ(r.Vus.size(), 1);
    EXPECT_TRUE(r.Vu(QStringLiteral("Un administrateur a accès à tout, l'Administration comprise : ses droits ne se règlent pas.")));
}

TEST_F(Comptes, GroupesVidesNouveauEtSuppressionRefusee)
{
    TxRepondeur r;
    QString vide, compte;
    r.Puis([&](QDialog* d) {
        TxDialogueGroupes* g = TxDialogueGroupes::Courant;
        vide = g->Tableau()->MessageVide();
        compte = g->Etiquette()->Texte();
        EXPECT_EQ(g->Tableau()->NbLignes(), 0);
        // The click returns only when the dialogs it opens are closed: the code, the label, then
        // the new group's rights. They take the next three queued answers while this function is
        // still running, so the queue must follow that order.
        Bouton(d, QStringLiteral("Nouveau…"))->Cliquer();
        EXPECT_EQ(g->Groupes().size(), 1);
        return int(mrCancel);
    });
    r.Saisir({{QString(), QStringLiteral("ATELIER")}});
    r.Saisir({{QString(), QStringLiteral("Mécaniciens de l'atelier")}});
    r.Puis([](QDialog* d) {
        // Cancelling the rights does not undo the creation; the group is still listed afterwards.
        EXPECT_TRUE(TxDialogueDroits::Courant && TxDialogueDroits::Courant->Fenetre() == d);
        return int(mrCancel);
    });
    // True although the dialog was closed by Cancel, because a group was created. The second call,
    // where the deletion is refused, returns false: the result tells of a change, not of the
    // button used.
    EXPECT_TRUE(xGererGroupes());
    // An empty queue proves that each expected dialog did open.
    EXPECT_EQ(r.EnAttente(), 0u);
    EXPECT_EQ(vide, QStringLiteral("Aucun groupe : « Nouveau… » en crée un, puis ses droits."));
    EXPECT_TRUE(compte.startsWith(QStringLiteral("0 groupe."))) << qPrintable(compte);
    EXPECT_TRUE(r.Vu(QStringLiteral("Droits du groupe ATELIER - Mécaniciens de l'atelier")));

    // A group one account follows is not deleted, and nothing is asked.
    const QVector<TxGroupe> groupes = TxGroupes::Lister();
    ASSERT_EQ(groupes.size(), 1);
    TxUtilisateurs::PoserGroupe(FZoe, groupes[0].Id);
    r.Vus.clear();
    r.Puis([&](QDialog* d) {
        // Deletion acts on the current row, so the only group is made current first.
        TxDialogueGroupes::Courant->Tableau()->AllerA(0, 0, false);
        Bouton(d, QStringLiteral("Supprimer"))->Cliquer();
        return int(mrCancel);
    });
    EXPECT_FALSE(xGererGroupes());
    EXPECT_TRUE(r.Vu(QStringLiteral("1 compte suit ce groupe : donnez-lui un autre groupe, ou aucun, avant de le supprimer.")));
    EXPECT_FALSE(r.Vu(QStringLiteral("Supprimer le groupe")));
    EXPECT_EQ(TxGroupes::Lister().size(), 1);
}

TEST_F(Comptes, DroitsHeritesOptionsFinesEtSuivreLeGroupe)
{
    const int32_t g = TxGroupes::Creer(QStringLiteral("ATELIER"), QStringLiteral("Atelier"));
    // A single row, on the heading: the rights expected on VENTES.DEVIS can only come from it, and
    // TIERS, which has none, must stay empty.
    TxGroupes::EnregistrerDroits(g, {{QStringLiteral("VENTES"), TxDroits{dVoir, dImprimer}}});
    TxUtilisateurs::PoserGroupe(FZoe, g);
    // Zero is zoe's own choice for the purchase price, stored as such; -1, expected after « Comme
    // le groupe » is chosen below, means that the group decides.
    TxUtilisateurs::PoserOptionsFines(FZoe, 0, 12.5);

    // A screen without a row of its own shows its heading's; the group's
    // choice and sentence; an empty discount is saved as not set.
    TxRepondeur r;
    QString explication;
    r.Puis([&](QDialog* d) {
        TxDialogueDroits* dd = TxDialogueDroits::Courant;
        const QVector<TxLigneDroit>& l = dd->Lignes();
        EXPECT_EQ(l[Ligne(l, QStringLiteral("VENTES.DEVIS"))].Droits.Bits(), (TxDroits{dVoir, dImprimer}).Bits());
        EXPECT_TRUE(l[Ligne(l, QStringLiteral("TIERS"))].Droits.EstVide());
        auto* prix = d->findChild<TZov_ListeDeroulante*>();
        EXPECT_EQ(prix->Element(0).Libelle, QStringLiteral("Comme le groupe"));
        EXPECT_EQ(prix->DonneeCourante(), 0);
        auto* remise = d->findChild<TZov_Nombre*>();
        EXPECT_DOUBLE_EQ(remise->Valeur(), 12.5);
        // Clearing the text must not save 0, which would forbid any discount, nor keep 12.5.
        remise->Edit()->clear();
        prix->SetIndexElement(0);
        explication = dd->Explication();
        return int(mrOk);
    });
    ASSERT_TRUE(ReglerDroitsUtilisateur(TxUtilisateurs::Lire(FZoe)));
    EXPECT_TRUE(explication.contains(QStringLiteral("Il suit le groupe ATELIER - Atelier")));
    TxFicheUtilisateur f = TxUtilisateurs::Lire(FZoe);
    EXPECT_EQ(f.VoitPrixAchat, -1);
    EXPECT_LT(f.RemiseMax, 0);
    // No right was ticked, yet validating writes the whole grid as zoe's own rows, inherited
    // values included.
    EXPECT_EQ(TxUtilisateurs::NbDroitsPropres(FZoe), 108);

    // "Suivre le groupe" takes its own rows away at once.
    r.Puis([&](QDialog* d) {
        // The button closes the dialog itself, so its result is handed back unchanged instead of
        // being replaced by another answer.
        Bouton(d, QStringLiteral("Suivre le groupe"))->Cliquer();
        return d->result();
    });
    EXPECT_TRUE(ReglerDroitsUtilisateur(f));
    EXPECT_EQ(TxUtilisateurs::NbDroitsPropres(FZoe), 0);
}

TEST_F(Comptes, ListeDesUtilisateurs)
{
    const int32_t alain = TxUtilisateurs::Creer(QStringLiteral("alain"), QStringLiteral("Alain"), {}, MdpZoe, false, false);
    const int32_t bob = TxUtilisateurs::Creer(QStringLiteral("bob"), QStringLiteral("Bob"), {}, MdpZoe, false, false);
    const int32_t carl = TxUtilisateurs::Creer(QStringLiteral("carl"), QStringLiteral("Carl"), {}, MdpZoe, false, false);
    const int32_t dan = TxUtilisateurs::Creer(QStringLiteral("dan"), QStringLiteral("Dan"), {}, MdpZoe, false, false);
    TxUtilisateurs::Creer(QStringLiteral("albert"), QStringLiteral("Albert"), {}, QStringLiteral("Albert-mdp-2026"), true, false);
    (void)alain;
    // The states are written straight to the table, as the accounts could not reach them by a
    // simple creation: bob switched off, carl locked for an hour after five failures, dan with two
    // failures and no lock.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET ACTIF = FALSE WHERE ID_UTILISATEUR = ?"), {bob});
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET VERROU_JUSQUA = DATEADD(1 HOUR TO LOCALTIMESTAMP), "
                                            "ECHECS_CNX = 5 WHERE ID_UTILISATEUR = ?"),
                             {carl});
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET ECHECS_CNX = 2 WHERE ID_UTILISATEUR = ?"), {dan});
    });
    TxVueUtilisateurs* v = OuvrirEcran();
    QStringList codes;
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        codes << v->Source()->Valeur(i, QStringLiteral("CODE"));
    // Administrators come first, then the others, each part in order of code. Patron was created
    // before albert, so an order by creation would fail; bob, switched off, keeps his place.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("albert"), QStringLiteral("patron"), QStringLiteral("alain"),
                                  QStringLiteral("bob"), QStringLiteral("carl"), QStringLiteral("dan"), QStringLiteral("zoe")}));

    TColor fond = clNone, texte = clNone;
    bool gras = false;
    const int lb = LigneDe(v, QStringLiteral("bob"));
    v->Grille()->StyleLigne(v->Grille()->AffichageDeLigne(lb), lb, fond, texte, gras);
    EXPECT_TRUE(Proche(texte, Hex(0x6A7685)));
    const int lc = LigneDe(v, QStringLiteral("carl"));
    EXPECT_EQ(v->Source()->Valeur(lc, QStringLiteral("ETAT")), QStringLiteral("Verrouillé"));
    // The style methods write into these variables, so they are reset; otherwise the colour left
    // by bob's row could be mistaken for that of carl's cell.
    fond = texte = clNone;
    v->Grille()->StyleCellule(lc, 5, QStringLiteral("Verrouillé"), fond, texte, gras);
    EXPECT_TRUE(Proche(texte, Hex(0xC92828)));

    // Two failures: the plural question, then the counter back to zero.
    TxRepondeur r;
    r.Puis([](QDialog*) { return int(mrYes); });
    // The action bears on the current row, so dan is selected before the handler is called.
    v->Grille()->AllerA(LigneDe(v, QStringLiteral("dan")));
    v->ClicDeverrouiller();
    EXPECT_TRUE(r.Vu(QStringLiteral("Le compte dan n'est pas verrouillé, mais compte 2 mots de passe faux depuis sa dernière "
                                    "connexion. Remettre le compteur à zéro ?")))
        << qPrintable(r.Vus.join(u'\n'));
    EXPECT_EQ(TxUtilisateurs::Lire(dan).EchecsConnexion, 0);
}

// Where the rights given here stop is said above the list, whole, under the
// buttons, at the width of a laptop as at a wider one.
TEST_F(Comptes, LEcranDitOuSArretentLesDroits)
{
    TxVueUtilisateurs* v = OuvrirEcran();
    TZov_Etiquette* e = v->EtiquetteDroits();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Texte(), QStringLiteral("Ces droits valent dans le programme : un compte de ce poste qui peut ouvrir le fichier du "
                                         "dossier ou lire la configuration commune passe outre. Le groupe zovrivura du poste ne "
                                         "réunit donc que les personnes qui peuvent tout voir du dossier."));
    // The first width is the one the window opens with; the second forces the sentence onto more
    // lines, and the label must grow with it.
    for (const int largeur : {1300, 700}) {
        FFenetre->resize(largeur, 600);
        // The geometry is read only once the layout has taken the new size.
        QCoreApplication::processEvents();
        EXPECT_TRUE(e->isVisible());
        // The height needed is computed for the label's real width, inside a rectangle tall enough
        // never to limit it, so text cut at the bottom makes the next check fail.
        const QRect voulu = QFontMetrics(e->PoliceRole()).boundingRect(QRect(0, 0, e->width(), 100000), Qt::TextWordWrap,
                                                                      e->Texte());
        EXPECT_GE(e->height(), voulu.height()) << largeur;
        EXPECT_LE(e->geometry().bottom(), v->Grille()->geometry().top()) << largeur;
        EXPECT_GE(e->geometry().top(), v->BoutonDroits()->geometry().bottom()) << largeur;
    }
}

// The list says « Mot de passe à changer » only where the login asks for it:
// a sample dossier lets « Administrateur » in with the password of its creation.
TEST_F(Comptes, MotDePasseAChangerCommeLaConnexion)
{
    // Both accounts carry the flag for a password to change, so a difference in what the list
    // shows comes from the account and the sample mark, not from that flag.
    TxUtilisateurs::Creer(QStringLiteral("Administrateur"), QStringLiteral("Administrateur"), {}, MdpZoe, true, true);
    TxUtilisateurs::Creer(QStringLiteral("compta"), QStringLiteral("Compta"), {}, MdpZoe, false, true);
    // The flag lives on the company rows: one at least.
    Connexion().DansTransaction([] {
        if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM SOCIETES"), {}, 0) == 0)
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE) VALUES ('EX')"));
    });
    const struct {
        bool exemple;
        const char* administrateur;
    } cas[] = {{false, "Mot de passe à changer"}, {true, "Actif"}};
    // The screen is opened anew for each case, since the list must be read after the mark is set.
    // With the mark, « Administrateur » becomes « Actif » while compta must still change its
    // password.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.exemple);
        TxExemple::Marquer(c.exemple);
        ASSERT_EQ(TxExemple::EstExemple(), c.exemple);
        TxVueUtilisateurs* v = OuvrirEcran();
        EXPECT_EQ(v->Source()->Valeur(LigneDe(v, QStringLiteral("Administrateur")), QStringLiteral("ETAT")), QString::fromUtf8(c.administrateur));
        EXPECT_EQ(v->Source()->Valeur(LigneDe(v, QStringLiteral("compta")), QStringLiteral("ETAT")), QStringLiteral("Mot de passe à changer"));
    }
    // The mark is taken back once the cases are done.
    TxExemple::Marquer(false);
}

TEST_F(Comptes, VoirSeulementLaisseModifier)
{
    // The session alone receives View on this screen; zoe remains an ordinary account in the
    // database.
    OuvrirSession(FZoe, QStringLiteral("zoe"), false, {{QStringLiteral("ADMIN.UTILISATEURS"), TxDroits{dVoir}}});
    TxVueUtilisateurs* v = OuvrirEcran();
    EXPECT_GE(v->Source()->NbLignes(), 2);
    for (const char* cle : {"UTIL_CREER", "UTIL_ACTIF", "UTIL_MDP", "UTIL_DEVERROUILLER"})
        EXPECT_FALSE(v->Bouton(QString::fromLatin1(cle))->isEnabled()) << cle;
    // Modify stays available without the right to modify, unlike the four actions above and the
    // three buttons below.
    EXPECT_TRUE(v->Bouton(QStringLiteral("UTIL_MODIFIER"))->isEnabled());
    for (TZov_Bouton* b : {v->BoutonGroupes(), v->BoutonDroits(), v->BoutonRegleMdp()})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->Libelle());

    // The data layer stays the guard: an action that gets through is refused, nothing written.
    OuvrirSession(FZoe, QStringLiteral("zoe"), false, {{QStringLiteral("ADMIN.UTILISATEURS"), TxDroits{dVoir, dModifier}}});
    TxRepondeur r;
    r.Puis([](QDialog*) { return int(mrYes); });
    v->Grille()->AllerA(LigneDe(v, QStringLiteral("patron")));
    // The handler is called directly, so the state of the button does not matter. The session now
    // claims Modify and the question is answered « Oui », but the database still knows zoe as no
    // administrator, and the refusal comes from there.
    v->ClicActif();
    EXPECT_TRUE(r.Vu(QStringLiteral("la gestion des comptes est réservée aux administrateurs actifs de ce dossier.")))
        << qPrintable(r.Vus.join(u'\n'));
    EXPECT_TRUE(TxUtilisateurs::Lire(FAdmin).Actif);
}

// The question that switches an account off names where it is signed in
// now (two workstations here); « Oui » switches it off and the journal names
// who did it, from where, and what changed.
TEST_F(Comptes, LaDesactivationNommeLesPostesOuLeCompteEstConnecte)
{
    // Each of these is a connection of its own that carries one of zoe's sessions. Both must stay
    // open until the question has been asked.
    auto comptoir1 = AutrePoste();
    auto comptoir2 = AutrePoste();
    EnregistrerSession(FZoe, QStringLiteral("Zoé Petit"), QStringLiteral("COMPTOIR-1"), comptoir1.get());
    EnregistrerSession(FZoe, QStringLiteral("Zoé Petit"), QStringLiteral("COMPTOIR-2"), comptoir2.get());
    // The administrator's own session on this one is not hers.
    EnregistrerSession(FAdmin, QStringLiteral("Camille Martin"), QStringLiteral("BUREAU"));
    // The journal line checked below must carry this account and this workstation, so the context
    // is set before the account is switched off.
    PoserContexteSession(FAdmin, QStringLiteral("BUREAU"));
    // Read before the click because the start times go into the expected question. The size is
    // asserted since both entries are then used by index.
    const QVector<TxPosteSession> siennes = SessionsDuCompte(FZoe);
    ASSERT_EQ(siennes.size(), 2);
    TxVueUtilisateurs* v = OuvrirEcran();
    TxRepondeur r;
    r.Puis([](QDialog*) { return int(mrYes); });
    v->Grille()->AllerA(LigneDe(v, QStringLiteral("zoe")));
    v->ClicActif();
    const QString question =
        QStringLiteral("Désactiver le compte zoe (Zoé Petit) ? Il ne pourra plus se connecter. Rien n'est effacé : le journal et les "
                       "documents continuent de le citer, et il se réactive d'un clic.\n\nIl est connecté en ce moment sur 2 "
                       "postes : COMPTOIR-1 depuis %1, COMPTOIR-2 depuis %2. Dès maintenant, tout enregistrement, impression, export "
                       "ou envoi de sa part y est refusé.")
            .arg(MomentCourt(siennes[0].Depuis), MomentCourt(siennes[1].Depuis));
    EXPECT_TRUE(r.Vu(question)) << qPrintable(r.Vus.join(u'\n'));
    EXPECT_FALSE(TxUtilisateurs::Lire(FZoe).Actif);
    // Newest line first, so the one row read is the change just made.
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_UTILISATEUR, POSTE, DETAIL FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = "
                                                "'UTILISATEURS' AND ID_CIBLE = ? AND ACTION = 'MODIF' ORDER BY ID_JOURNAL DESC"));
    q->Lier(0, FZoe);
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(0).Entier(), FAdmin);
    EXPECT_EQ(q->Champ(1).Texte(), QStringLiteral("BUREAU"));
    EXPECT_EQ(q->Champ(2).Texte(), QStringLiteral("Actif : oui -> non"));
    q.reset();
    // Nowhere signed in, the question says nothing more.
    comptoir1.reset();
    comptoir2.reset();
    r.Vus.clear();
    r.Puis([](QDialog*) { return int(mrNo); });
    TxUtilisateurs::Creer(QStringLiteral("yann"), QStringLiteral("Yann"), {}, MdpZoe, false, false);
    // Yann was created after the list was read, so he has no row to select until it is read again.
    v->Rafraichir();
    ASSERT_TRUE(Attendre([v] { return !v->Grille()->LectureEnCours() && !v->Grille()->MinuterieActive(); }, 20000));
    v->Grille()->AllerA(LigneDe(v, QStringLiteral("yann")));
    v->ClicActif();
    // A single dialog: the question, answered « Non », with no message after it.
    ASSERT_EQ(r.Vus.size(), 1);
    EXPECT_TRUE(r.Vus[0].contains(QStringLiteral("il se réactive d'un clic."))) << r.Vus[0].toStdString();
    EXPECT_FALSE(r.Vus[0].contains(QStringLiteral("connecté en ce moment"))) << r.Vus[0].toStdString();
}

// Adds the main window to the accounts fixture. Its parts are set up after those of Comptes and
// taken down before them, in reverse order.
class ComptesShell : public Comptes {
protected:
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TfrmShell> FShell;
    void SetUp() override
    {
        Comptes::SetUp();
        FEnv = std::make_unique<TxEnvironnementShell>();
        // Fixed screen areas keep the window's placement independent of the machine that runs the
        // tests.
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        InstallerEcranUtilisateurs();
    }
    void TearDown() override
    {
        // The main window goes before the environment it was started in, and its deferred
        // deletions are run while that environment still exists.
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEnv.reset();
        Comptes::TearDown();
    }
};

TEST_F(ComptesShell, DeLaNavigationAuxDroitsDeLaConnexionSuivante)
{
    ASSERT_TRUE(DemarrerShell(FShell));

    // The navigation's entry under Administration.
    TxNoeudNav* noeud = Navigation().Trouver(QStringLiteral("ADMIN.UTILISATEURS"));
    ASSERT_TRUE(noeud);
    EXPECT_EQ(noeud->Parent()->Libelle, QStringLiteral("Administration"));
    ASSERT_TRUE(FShell->railNav->OnSelection);
    // The rail's callback is called as a selection would call it, which tests the path from the
    // entry to the window without simulating the mouse.
    FShell->railNav->OnSelection(FShell->railNav, noeud);
    TxFenetreEcran* f = TxFenetreEcran::Trouver(QStringLiteral("ADMIN.UTILISATEURS"));
    ASSERT_TRUE(f);
    auto* v = qobject_cast<TxVueUtilisateurs*>(f->Vue());
    ASSERT_TRUE(v);
    // The separate window activates its view when it becomes active.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    // Beyond the idle grid, the source must say that it is loaded: before the first read starts,
    // nothing is running either.
    ASSERT_TRUE(Attendre([v] { return v->Source()->Charge() && !v->Grille()->LectureEnCours() && !v->Grille()->MinuterieActive(); },
                         20000));
    ASSERT_GE(LigneDe(v, QStringLiteral("zoe")), 0)
        << v->Source()->NbLignes() << " " << v->Source()->Charge() << " " << qPrintable(v->Source()->ErreurLecture());

    TxRepondeur r;
    const int ventes = Ligne(LignesDroits(), QStringLiteral("VENTES"));
    // If the rights dialog is not the one open, Cancel is returned, so the checks on the messages
    // below fail instead of a null dialog being used.
    r.Puis([ventes](QDialog*) {
        if (!TxDialogueDroits::Courant)
            return int(mrCancel);
        Cocher(TxDialogueDroits::Courant->Tableau(), ventes, dExporter);
        return int(mrOk);
    });
    // The second answer closes the message that confirms the save.
    r.Puis([](QDialog*) { return int(mrOk); });
    v->Grille()->AllerA(LigneDe(v, QStringLiteral("zoe")));
    v->BoutonDroits()->Cliquer();
    EXPECT_TRUE(r.Vu(QStringLiteral("Droits de zoe - Zoé Petit")));
    EXPECT_TRUE(r.Vu(QStringLiteral("Les droits de zoe sont enregistrés : ils s'appliquent à sa prochaine connexion.")))
        << qPrintable(r.Vus.join(u'\n'));

    // The next login of that account reads them.
    FShell.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Session().Fermer();
    // A real login this time, not OuvrirSession: the account, its rights and its options are all
    // read back from the database.
    TxUtilisateur u = TxUtilisateurs::Authentifier(QStringLiteral("zoe"), MdpZoe);
    ASSERT_EQ(u.Id, FZoe);
    Session().Ouvrir(u);
    Session().DefinirDroits(TxUtilisateurs::LireDroits(u.Id));
    Session().DefinirOptions(TxUtilisateurs::LireOptionsFines(u.Id));
    // Only Export was ticked, on the heading VENTES. The login must find it on VENTES.DEVIS, with
    // the View it brings, and must not find Delete.
    EXPECT_TRUE(Session().A(QStringLiteral("VENTES.DEVIS"), dExporter));
    EXPECT_TRUE(Session().A(QStringLiteral("VENTES.DEVIS"), dVoir));
    EXPECT_FALSE(Session().A(QStringLiteral("VENTES.DEVIS"), dSupprimer));
}

// A save refused because the account changed since its login: the main
// window's strip says so until the session ends, with « Se reconnecter ».
TEST_F(ComptesShell, UnCompteModifieLeDitDansLeBandeau)
{
    Session().Fermer();
    // Zoe is authenticated before the account is changed, so the session holds the state that the
    // later save will find out of date.
    const TxUtilisateur u = TxUtilisateurs::Authentifier(QStringLiteral("zoe"), MdpZoe);
    Session().Ouvrir(u);
    Session().DefinirDroits(TxUtilisateurs::LireDroits(u.Id));
    ASSERT_TRUE(DemarrerShell(FShell));
    TxBandeauConnexion* bandeau = FShell->bandeauConnexion;
    EXPECT_TRUE(bandeau->isHidden());
    // Switched off on another workstation, then a save here.
    auto autre = AutrePoste();
    // Committed through a separate connection, so the change is visible to the transaction that
    // follows.
    autre->DansTransaction([&] { autre->Executer(QStringLiteral("UPDATE UTILISATEURS SET ACTIF = FALSE WHERE CODE = 'zoe'")); });
    // The rights are checked when this object is built inside the transaction; finding the account
    // changed, it throws.
    EXPECT_THROW(Connexion().DansTransaction([] { const TxDroitEnVigueur brouillon; }), EZovCompteModifie);
    // The strip does not appear within the save itself but once events have run, hence the wait of
    // up to five seconds.
    ASSERT_TRUE(Attendre([bandeau] { return !bandeau->isHidden(); }, 5000));
    EXPECT_TRUE(bandeau->CompteModifie());
    EXPECT_EQ(bandeau->Texte(), TxBandeauConnexion::TexteCompteModifie());
    // Switched off: the strip says everything is refused, not a save alone.
    EXPECT_TRUE(CompteInactifNote());
    EXPECT_TRUE(bandeau->Texte().startsWith(QStringLiteral("Votre compte n'est plus actif : tout enregistrement, impression")));
    ASSERT_TRUE(bandeau->LienReconnecter());
    EXPECT_TRUE(bandeau->LienReconnecter()->isVisible());
    // A loss of the server says itself first; once it is back, the account again.
    bandeau->MontrerPerte();
    // The loss replaces the text and hides the link, but the changed account is kept in memory
    // meanwhile.
    EXPECT_EQ(bandeau->Texte(), TxBandeauConnexion::TextePerte());
    EXPECT_FALSE(bandeau->LienReconnecter()->isVisible());
    bandeau->MontrerRetour(false);
    // Clearing the notice of the return does not empty the strip: the account's message comes
    // back, with its link.
    bandeau->Effacer();
    EXPECT_EQ(bandeau->Texte(), TxBandeauConnexion::TexteCompteModifie());
    EXPECT_TRUE(bandeau->LienReconnecter()->isVisible());
    // « Se reconnecter » signs out: the strip forgets it.
    bool connexion = false;
    // Stands in for the login. Returning false means that nobody signed in, so the session must be
    // found closed afterwards.
    SurConnexion = [&connexion](const QString&) {
        connexion = true;
        return false;
    };
    bandeau->LienReconnecter()->OnClick(bandeau->LienReconnecter());
    // The function captures a local variable by reference, so it must not stay installed after
    // this test.
    SurConnexion = nullptr;
    EXPECT_TRUE(connexion);
    EXPECT_FALSE(Session().EstOuverte());
    EXPECT_FALSE(bandeau->CompteModifie());
}

} // namespace
