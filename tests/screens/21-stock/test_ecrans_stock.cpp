// The stock screens on a copy of the model, through the real widgets: the
// rules of the document form, the form's lines and validation, and the
// movements list that opens, corrects and cancels documents.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Depots.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/21-stock/Lots.h"
#include "screens/21-stock/Mouvements.h"
#include "screens/21-stock/ReglesStock.h"
#include "tests/data/catalogue/PiecesDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Colonnes.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/ChoixPeriode.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The catalogue the column tests share. The key that starts with F is the one with Fixe set, so an
// F at the head of an expected result comes from that flag and not from the user's choice. A, B
// and C are free.
QVector<TxColonneTableau> CatalogueFABC()
{
    QVector<TxColonneTableau> c;
    for (const char* cle : {"F", "A", "B", "C"}) {
        c << ColonneTableau(QString::fromLatin1(cle), QStringLiteral("Titre ") + QString::fromLatin1(cle), 80, ceTexte);
        c.last().Fixe = cle[0] == 'F';
    }
    return c;
}

TEST(ChoixColonnes, Routines)
{
    // Each row goes through two steps: the text is split, then the keys are matched with the
    // catalogue. Splitting drops the outer blanks and the empty parts but does not trim inside: "A
    // | B" gives "A " and " B", which match no key, so F alone remains. Unknown and repeated keys
    // survive the split and fall out at the second step: B, X, F, B, A becomes F, B, A, with F
    // first although it was third.
    const struct {
        const char* Texte;
        QStringList Separees;
        QStringList Appliquees;
    } cas[] = {
        {"  A|B||C| ", {"A", "B", "C"}, {"F", "A", "B", "C"}},
        {"A | B", {"A ", " B"}, {"F"}},
        {"B|X|F|B|A", {"B", "X", "F", "B", "A"}, {"F", "B", "A"}},
        {"", {}, {"F"}},
    };
    for (const auto& c : cas) {
        const QStringList s = SeparerColonnes(QString::fromLatin1(c.Texte));
        EXPECT_EQ(s, c.Separees) << c.Texte;
        EXPECT_EQ(AppliquerColonnes(CatalogueFABC(), s), c.Appliquees) << c.Texte;
    }
    EXPECT_EQ(JoindreColonnes({QStringLiteral("F"), QStringLiteral("B"), QStringLiteral("A")}), QStringLiteral("F|B|A"));
    EXPECT_EQ(JoindreColonnes({}), QString());
}

TEST(ChoixColonnes, Dialogue)
{
    TxEtatUi etat;
    const QStringList choix = {QStringLiteral("F"), QStringLiteral("B"), QStringLiteral("A")};
    {
        TxPiloteColonnes p(CatalogueFABC(), choix);
        // The dialog lists the chosen keys first, in their order, then the columns left out. C was
        // not chosen, so it comes last, at row 3.
        EXPECT_EQ(p.Cles(), (QStringList{"F", "B", "A", "C"}));
        QString m;
        EXPECT_FALSE(p.Ecrire(0, 1, QStringLiteral("Non"), m));
        EXPECT_EQ(m, QStringLiteral("Cette colonne est imposée : elle ne se retire pas."));
        // Column 1 is the yes/no cell. C must be switched on before the move, since Resultat
        // returns the kept columns: from F, B, A, C, moving row 3 up once gives F, B, C, A.
        ASSERT_TRUE(p.Ecrire(3, 1, QStringLiteral("oui"), m));
        p.Tableau()->AllerA(3, 0, false);
        p.Monter();
        EXPECT_EQ(p.Resultat(), (QStringList{"F", "B", "C", "A"}));
        // Row 1 is the first free column, just under F. Moving it up would put it above an imposed
        // column, so the order has to stay as it is.
        p.Tableau()->AllerA(1, 0, false);
        p.Monter();
        EXPECT_EQ(p.Cles().first(), QStringLiteral("F")) << "a free column never climbs into the imposed block";
    }
    QStringList c = choix;
    // The hook stands in for the user's answer, so no dialog waits for input. Cancelling must
    // return false and leave the caller's list as it was.
    SurMontrerModal = [](QDialog*) { return mrCancel; };
    EXPECT_FALSE(ChoisirColonnes(QStringLiteral("Colonnes"), CatalogueFABC(), c));
    EXPECT_EQ(c, choix);
    int montres = 0;
    // This hook would count the dialog and then answer OK. A false result together with a count of
    // 0 therefore shows that an empty catalogue is turned down before any dialog appears, not that
    // a dialog was cancelled.
    SurMontrerModal = [&](QDialog*) { return ++montres, mrOk; };
    EXPECT_FALSE(ChoisirColonnes(QStringLiteral("Colonnes"), {}, c));
    EXPECT_EQ(montres, 0);
    // The hook is global and holds a reference to the local counter. It must be cleared before the
    // test returns, or a later dialog would write to a variable that no longer exists.
    SurMontrerModal = nullptr;
}

TEST(ReglesStock, ClesDeLaFiche)
{
    // What a form key turns into. The prefix is read in any case, and what follows a second colon
    // is ignored: the 42 of "type:trfdep:42" reaches neither IdPiece nor IdCorrige. A transfer
    // without several depots, an unknown kind and a key that is no number fall back to a new
    // ENTSTK. "corriger:17" is still a new document, one that points at 17, while a bare "42"
    // opens an existing one.
    const struct {
        const char* Cle;
        bool MultiDepot;
        const char* Type;
        qint64 Id, Corrige;
        bool Nouvelle;
    } cas[] = {
        {"", true, "ENTSTK", 0, 0, true},
        {"type:trfdep:42", true, "TRFDEP", 0, 0, true},
        {"type:trfdep:42", false, "ENTSTK", 0, 0, true},
        {"TYPE:SORSTK", false, "SORSTK", 0, 0, true},
        {"TYPE:XYZ", true, "ENTSTK", 0, 0, true},
        {"abc", true, "ENTSTK", 0, 0, true},
        {"corriger:17", true, "ENTSTK", 0, 17, true},
        {"42", true, "ENTSTK", 42, 0, false},
    };
    for (const auto& c : cas) {
        const TxCleFicheStock k = LireCleFicheStock(QString::fromLatin1(c.Cle), c.MultiDepot);
        EXPECT_EQ(k.TypePiece, QString::fromLatin1(c.Type)) << c.Cle;
        EXPECT_EQ(k.IdPiece, c.Id) << c.Cle;
        EXPECT_EQ(k.IdCorrige, c.Corrige) << c.Cle;
        EXPECT_EQ(k.Nouvelle, c.Nouvelle) << c.Cle;
    }
}

TEST(ReglesStock, DateEtQuantite)
{
    // The clock is fixed at 10 May 2026, 14:30. No date, or that same day, gives the current time.
    // An earlier day gives its last second, 23:59:59, so a document dated the 9th comes after
    // whatever was recorded earlier on the 9th.
    const DateHeure maintenant = DateHeure::Depuis(2026, 5, 10, 14, 30);
    EXPECT_EQ(DateDuDocument(DateHeure(), maintenant), maintenant);
    EXPECT_EQ(DateDuDocument(DateHeure::Depuis(2026, 5, 10), maintenant), maintenant);
    EXPECT_EQ(DateDuDocument(DateHeure::Depuis(2026, 5, 9), maintenant).VersDateHeure(),
              DateHeure::Depuis(2026, 5, 9, 23, 59, 59).VersDateHeure());
    const struct {
        const char* Texte;
        bool Ok;
        double Valeur;
    } cas[] = {{"1 5", true, 15}, {"2,5", true, 2.5}, {"", true, 0}, {"abc", false, 0}};
    for (const auto& c : cas) {
        // Starting from -1 makes the empty text a real check: it is accepted and must write 0,
        // which a q left untouched would not show. For a refused text such as "abc" the value is
        // not looked at.
        double q = -1;
        EXPECT_EQ(LireQuantite(QString::fromUtf8(c.Texte), q), c.Ok) << c.Texte;
        if (c.Ok)
            EXPECT_DOUBLE_EQ(q, c.Valeur) << c.Texte;
    }
}

TEST(ReglesStock, LotsProposesParPeremption)
{
    TxLotEnStock a, b, c;
    a.IdLot = 1, a.NumeroLot = QStringLiteral("A"), a.Restante = 3;
    b.IdLot = 2, b.NumeroLot = QStringLiteral("B"), b.Restante = 4, b.Peremption = DateHeure::Depuis(2026, 6, 1);
    c.IdLot = 3, c.NumeroLot = QStringLiteral("C"), c.Restante = 8;
    // B is the only batch with an expiry date, so it goes first although it is given second. The
    // undated ones follow in the order given. For 10: B gives its 4, A its 3, and C just 3 of its
    // 8.
    const QVector<TxVentilation> v = ProposerLots({a, b, c}, 10);
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0].IdLot, 2);
    EXPECT_DOUBLE_EQ(v[0].Quantite, 4);
    EXPECT_EQ(v[1].IdLot, 1);
    EXPECT_DOUBLE_EQ(v[1].Quantite, 3);
    EXPECT_EQ(v[2].IdLot, 3);
    EXPECT_DOUBLE_EQ(v[2].Quantite, 3);

    TxLignePiece l;
    l.IdArticle = 1;
    l.CodeArticle = QStringLiteral("LOT1");
    l.Valorisation = QStringLiteral("LOT");
    l.Quantite = 5;
    // A single part with its batch fields left at their defaults. With 4 out of 5 the message
    // comes back, with 5 out of 5 the result is empty, which means accepted. What changes between
    // the two calls is the sum of the parts.
    l.Ventilation = {TxVentilation()};
    l.Ventilation[0].Quantite = 4;
    EXPECT_EQ(ControlerVentilation(l),
              QStringLiteral("LOT1 : répartissez la quantité entre ses lots ou ses numéros de série (bouton Lots et numéros)."));
    l.Ventilation[0].Quantite = 5;
    EXPECT_TRUE(ControlerVentilation(l).isEmpty());
}

// Base of the screen tests. It replaces the hooks for dialogs, for opening a form and for closing
// a view with recorders, so a test drives the real widgets and then reads FBoites, FOuvertes and
// FFermetures to see what the screen asked for. No dialog waits for a user and no second form
// really opens.
class EcransStock : public StockPieces {
protected:
    TxEtatUi FEtat;
    // Holds one window at a time. Fiche and Liste replace it, which destroys the previous window,
    // so a view pointer from an earlier call must not be used after the next one. Tests that open
    // a second form take the new pointer.
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QStringList FBoites;
    QStringList FOuvertes;
    int FFermetures = 0;
    // The answer to each dialog shown; empty: cancel.
    std::function<int(QDialog*)> FRepondre;

    // The base class comes first, since it prepares the data the rest relies on. Resolution and
    // work area are forced so that the layout does not depend on the machine. The session is
    // closed before it is opened, so a user left by another test cannot remain.
    void SetUp() override
    {
        StockPieces::SetUp();
        // The tests look at a list's source right after opening the view and do not wait for a
        // reading running in the background.
        LectureFondActive = false;
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // The label texts are recorded before the answer is given, so a box that gets cancelled
        // leaves its trace too. Labels of the whole dialog are joined with "|" into one entry,
        // which is why the tests search it with contains instead of comparing it whole.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return FRepondre ? FRepondre(d) : mrCancel;
        };
        // Only notes the request, as three parts joined with "|". A correction asked from the list
        // reads "STOCKS.MOUVEMENTS.FICHE|CORRIGER:<id>|STOCKS.MOUVEMENTS": the form, its key, and
        // the view it was asked from.
        SurOuvrirFiche = [this](const QString& v, const QString& e, const QString& d) {
            FOuvertes << v + u'|' + e + u'|' + d;
        };
        SurFermerVue = [this](QObject*) { ++FFermetures; };
    }
    void TearDown() override
    {
        // The window goes first, while the session and the hooks its views may call are still
        // there. The hooks capture this fixture, so they must be cleared before it is destroyed.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurOuvrirFiche = nullptr;
        SurFermerVue = nullptr;
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        StockPieces::TearDown();
    }
    // Shows the form in a fresh window, then opens it on the key. An empty key gives a new entry.
    // The events are processed so that work queued during the opening is done before the test
    // touches a cell.
    TxVueFichePieceStock* Fiche(const QString& cle = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(940, 700);
        auto* f = new TxVueFichePieceStock;
        f->SetCle(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    // Same order as for the form: the view is placed in its window, then activated, and the
    // pending events run. Any preference the list depends on must be written before this call.
    TxVueMouvements* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1200, 700);
        auto* v = new TxVueMouvements;
        v->SetCle(QStringLiteral("STOCKS.MOUVEMENTS"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // Writes through the form's own cell entry, so its checks and side effects apply as for a
    // typed text. The column is found by key because hidden columns shift the indexes. The message
    // is copied on success as well, so it replaces what the caller had there.
    static bool Taper(TxVueFichePieceStock* f, int ligne, const char* cle, const QString& texte, QString* message = nullptr)
    {
        QString m;
        const bool ok = f->EcrireCellule(ligne, f->ColonneDe(QString::fromLatin1(cle)), texte, m);
        if (message)
            *message = m;
        return ok;
    }
    // Cancelling keeps the movements and changes their state, so counting by state tells a
    // cancelled document from one that was never written.
    static int NbMouvements(const char* type, const char* etat = "VALIDE")
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = ? AND ETAT = ?"),
                      {QString::fromLatin1(type), QString::fromLatin1(etat)});
    }
    // A validated exit of the quantities, one line each, in D1.
    static int64_t Sortie(std::initializer_list<std::pair<int32_t, double>> lignes)
    {
        // Goes straight to the data layer, without a form: no dialog is recorded and no closing is
        // counted. It builds no batch split, so it suits articles that are not kept by batch.
        TxPieceStock p = TxPiecesStock::Nouvelle(QStringLiteral("SORSTK"));
        for (const auto& [article, quantite] : lignes) {
            TxLignePiece l = TxPiecesStock::NouvelleLigne(article);
            l.Quantite = quantite;
            p.Lignes << l;
        }
        return TxPiecesStock::Valider(p, false);
    }
};

TEST_F(EcransStock, UneSortieTapeeSEnregistreEnMouvements)
{
    const int32_t a = Article("VIS");
    Entrer(a, D1, 20);
    TxVueFichePieceStock* f = Fiche(QStringLiteral("TYPE:SORSTK"));
    EXPECT_EQ(f->Piece().TypePiece, QStringLiteral("SORSTK"));
    // The code is typed in lower case and still finds VIS. Placing the article also reads the
    // stock, hence the 20 in StockAvant before any quantity is given.
    ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("vis")));
    EXPECT_DOUBLE_EQ(f->Piece().Lignes[0].StockAvant, 20);
    ASSERT_TRUE(Taper(f, 0, "QTE", QStringLiteral("1 5")));
    EXPECT_EQ(f->LireCellule(0, f->ColonneDe(QStringLiteral("APRES"))), QStringLiteral("20 → 5"));
    // A new article on a line keeps its quantity.
    const int32_t b = Article("ECROU");
    Entrer(b, D1, 30);
    ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("ECROU")));
    EXPECT_DOUBLE_EQ(f->Piece().Lignes[0].Quantite, 15);
    EXPECT_EQ(f->Piece().Lignes.size(), 2) << "the trailing empty line";
    QString m;
    // The refused text goes into the trailing empty line. That line must stay empty, as the save
    // that follows has to succeed and write a single movement: 30 in stock less the 15 kept from
    // the first article leaves 15.
    EXPECT_FALSE(Taper(f, 1, "ARTICLE", QStringLiteral("XYZ"), &m));
    EXPECT_FALSE(m.isEmpty());
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Physique(b, D1), 15);
    EXPECT_EQ(NbMouvements("SORSTK"), 1);
    EXPECT_TRUE(f->Piece().Existant);
    EXPECT_TRUE(f->TabLignes()->LectureSeule());
    EXPECT_EQ(FFermetures, 1) << "unset after-validation choice: the form closes";
}

TEST_F(EcransStock, ControlesAvantEcriture)
{
    // Must come before the form opens: the key is read with this preference, and without it
    // "trfdep" would fall back to an entry.
    TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("OUI"));
    const int32_t a = ArticleLot("LOT1");
    Entrer(a, D1, 5, QStringLiteral("L1"));
    TxVueFichePieceStock* f = Fiche(QStringLiteral("type:trfdep:42"));
    EXPECT_EQ(f->Piece().TypePiece, QStringLiteral("TRFDEP"));
    // The save is tried three times, and each attempt meets the next obstacle: no line, then no
    // arrival depot, then a split that does not add up. Looking at the last box shows which one
    // stopped it.
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("Ajoutez au moins une ligne."))) << FBoites.join(u'\n').toStdString();
    ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("LOT1")));
    // The source depot is not offered as the arrival.
    EXPECT_FALSE(f->LsDepotDest()->ChoisirDonnee(D1));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("Choisissez le dépôt d'arrivée."))) << FBoites.join(u'\n').toStdString();
    ASSERT_TRUE(f->LsDepotDest()->ChoisirDonnee(D2));
    // The document is changed behind the widgets to get a split of 4 for a quantity of 5. Typing
    // in the cells could rebuild the split. Ventilation[0] exists only because placing the article
    // already gave the line a part.
    TxPieceStock& p = const_cast<TxPieceStock&>(f->Piece());
    p.Lignes[0].Quantite = 5;
    p.Lignes[0].Ventilation[0].Quantite = 4;
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral(
        "LOT1 : répartissez la quantité entre ses lots ou ses numéros de série (bouton Lots et numéros).")));
    // None of the refused saves may leave a movement behind, not even for the line that was valid.
    EXPECT_EQ(NbMouvements("TRFDEP"), 0);
}

// Several depots allowed, one only active: the arrival list and the refusal
// say where another one is made.
TEST_F(EcransStock, UnTransfertSansAutreDepotDitOuLeCreer)
{
    TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("OUI"));
    const int32_t a = ArticleLot("LOT1");
    Entrer(a, D1, 5, QStringLiteral("L1"));
    // Done before the form opens, because the arrival list is examined as soon as it is on screen.
    // With D1 as the source and the other depots inactive, nothing is left to offer.
    Ecrire(QStringLiteral("UPDATE DEPOTS SET ACTIF = FALSE WHERE ID_DEPOT <> ?"), {D1});
    TxVueFichePieceStock* f = Fiche(QStringLiteral("type:trfdep"));
    const QString ou = QStringLiteral("Aucun autre dépôt : créez-en un dans Stocks ▸ Dépôts.");
    EXPECT_TRUE(f->LsDepotDest()->SansElement());
    EXPECT_EQ(f->LsDepotDest()->TexteVide(), ou);
    ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("LOT1")));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(FBoites.last().contains(ou)) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(NbMouvements("TRFDEP"), 0);
}

TEST_F(EcransStock, UneSortieDUnArticleALotsSeRepartitParPeremption)
{
    const int32_t a = ArticleLot("HUILE");
    Entrer(a, D1, 3, QStringLiteral("B"));
    Entrer(a, D1, 4, QStringLiteral("A"));
    Entrer(a, D1, 8, QStringLiteral("C"));
    // Only A gets an expiry date. The batches were entered as B, A, C, so A coming first can be
    // explained neither by the order of entry nor by the order of the list.
    Ecrire(QStringLiteral("UPDATE ARTICLES_LOTS SET DATE_PEREMPTION = DATE '2027-01-31' WHERE NUMERO_LOT = 'A'"), {});
    TxVueFichePieceStock* f = Fiche(QStringLiteral("TYPE:SORSTK"));
    ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("HUILE")));
    ASSERT_TRUE(Taper(f, 0, "QTE", QStringLiteral("10")));
    QStringList parts;
    for (const TxVentilation& v : f->Piece().Lignes[0].Ventilation)
        parts << v.NumeroLot + u'=' + QString::number(v.Quantite);
    // The 10 are split when the quantity is typed: the 4 of A, the 3 of B, then 3 of the 8 in C.
    // That makes three movements at the save and leaves 15 - 10 = 5, all in C.
    EXPECT_EQ(parts.join(u' '), QStringLiteral("A=4 B=3 C=3"));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(NbMouvements("SORSTK"), 3) << "one exit per batch";
    EXPECT_DOUBLE_EQ(Physique(a, D1), 5);
}

TEST_F(EcransStock, UneCorrectionRendLeStockEtAnnuleLOriginal)
{
    const int32_t a = Article("VIS");
    const int32_t b = Article("ECROU");
    Entrer(a, D1, 10);
    Entrer(b, D1, 10);
    const int64_t id = Sortie({{a, 4}, {b, 2}});
    const QString numero = TxPiecesStock::Lire(id).Numero;
    // The stock of VIS is 6 at this point, but a correction gives back what the document took, so
    // the line has to show 6 + 4 = 10 as its stock before.
    TxVueFichePieceStock* f = Fiche(QStringLiteral("CORRIGER:") + QString::number(id));
    ASSERT_EQ(f->Piece().IdPieceCorrigee, id);
    EXPECT_DOUBLE_EQ(f->Piece().Lignes[0].StockAvant, 10);
    // Removing the line of ECROU means the corrected document no longer takes any: its stock
    // returns to 10. The line of VIS is kept as it was, so its stock ends at 6 again and not at 2.
    f->TabLignes()->AllerA(1, 0, false);
    f->RetirerLigne();
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Physique(a, D1), 6);
    EXPECT_DOUBLE_EQ(Physique(b, D1), 10);
    // Read again after the save, because the cancelled state and the number of the correcting
    // document are written at that moment. The label checked below needs that number.
    const TxPieceStock origine = TxPiecesStock::Lire(id);
    EXPECT_EQ(origine.Etat, QStringLiteral("ANNULE"));
    TxVueFichePieceStock* g = Fiche(QString::number(id));
    EXPECT_TRUE(g->EtiEtat()->Texte().startsWith(
        QStringLiteral("Document %1 annulé, corrigé par le document %2.").arg(numero, origine.NumeroCorrection)))
        << g->EtiEtat()->Texte().toStdString();
}

TEST_F(EcransStock, ApresValidationNouvelleOuvreUneFicheFraicheAChaqueFois)
{
    TxPreferences::Ecrire(QStringLiteral("STOCK.APRES_VALIDATION"), QStringLiteral("NOUVELLE"));
    const int32_t a = Article("VIS");
    Entrer(a, D1, 10);
    for (int i = 0; i < 2; ++i) {
        // Each turn opens a new form, saves it, and expects one request for a fresh exit and one
        // closing. The requested keys carry something after "TYPE:SORSTK:" that differs each time.
        // Reading a key ignores that part, so both still mean a new exit.
        TxVueFichePieceStock* f = Fiche(QStringLiteral("TYPE:SORSTK"));
        ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("VIS")));
        ASSERT_TRUE(f->Enregistrer());
    }
    ASSERT_EQ(FOuvertes.size(), 2);
    EXPECT_TRUE(FOuvertes[0].startsWith(QStringLiteral("STOCKS.MOUVEMENTS.FICHE|TYPE:SORSTK:")));
    EXPECT_NE(FOuvertes[0], FOuvertes[1]);
    EXPECT_EQ(FFermetures, 2);
}

TEST_F(EcransStock, LaListeMontreAnnuleEtCorrige)
{
    const int32_t a = Article("VIS");
    const int32_t b = Article("ECROU");
    const int32_t c = Article("RONDELLE");
    for (int32_t x : {a, b, c})
        Entrer(x, D1, 10);
    // Dated now, the movements fall in the last six months.
    const int64_t id = Sortie({{a, 1}, {b, 1}, {c, 1}});
    const QString numero = TxPiecesStock::Lire(id).Numero;
    TxVueMouvements* v = Liste();
    ASSERT_TRUE(v->Source()->Charge());
    // The entries of March fall out of the last six months: only the exits show.
    ASSERT_EQ(v->Source()->NbLignes(), 3);
    const int ligne = 0;
    // The grid shows words; the codes stay in hidden columns.
    EXPECT_EQ(v->Source()->Valeur(ligne, QStringLiteral("TYPE_LIB")), QStringLiteral("Sortie"));
    EXPECT_EQ(v->Source()->Valeur(ligne, QStringLiteral("MOTIF_LIB")), QStringLiteral("Sortie de stock"));
    EXPECT_EQ(v->Source()->Valeur(ligne, QStringLiteral("ETAT_LIB")), QStringLiteral("Validé"));
    // The code columns must stay out of the visible ones. They can still exist in the source,
    // where the actions may need them.
    for (const TxColonneListe* col : v->Source()->ColonnesVisibles())
        EXPECT_FALSE(col->Nom == QLatin1String("TYPE_MVT") || col->Nom == QLatin1String("MOTIF") || col->Nom == QLatin1String("ETAT"))
            << col->Nom.toStdString();
    // The actions work on the current row of the grid, so a row has to be selected before they are
    // run.
    v->Grille()->AllerA(ligne);
    v->ExecuterAction(QStringLiteral("MVT_CORRIGER"));
    ASSERT_EQ(FOuvertes.size(), 1);
    EXPECT_EQ(FOuvertes[0], QStringLiteral("STOCKS.MOUVEMENTS.FICHE|CORRIGER:%1|STOCKS.MOUVEMENTS").arg(id));
    // From here the confirmation is accepted. One row is selected, yet the question speaks of the
    // whole document and its 3 lines, and the three movements pass to the cancelled state
    // together.
    FRepondre = [](QDialog*) { return mrYes; };
    v->ExecuterAction(QStringLiteral("MVT_ANNULER"));
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("Annuler le document %1 entier ? Ses 3 lignes").arg(numero)))
        << FBoites.last().toStdString();
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("Pour ne retirer qu'une ligne, utilisez plutôt « Corriger ».")));
    EXPECT_EQ(NbMouvements("SORSTK", "ANNULE"), 3);
    // Cleared so that the single box counted next is the refusal. FRepondre still answers yes,
    // which shows that this box is a message and not a question that could let the correction
    // through.
    FBoites.clear();
    v->ExecuterAction(QStringLiteral("MVT_CORRIGER"));
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Ce mouvement est annulé : il ne se corrige plus.")));
}

TEST_F(EcransStock, LaListeAttendQuandLeDossierEstLimite)
{
    // Marks the dossier as too large before the list opens. The view then waits without reading
    // anything, and its grid explains what to do instead of looking empty.
    TxPreferences::Ecrire(QStringLiteral("STOCK.MOUVEMENTS.LIMITE"), QStringLiteral("1"));
    const int32_t a = Article("VIS");
    Entrer(a, D1, 10);
    TxVueMouvements* v = Liste();
    EXPECT_TRUE(v->EnAttente());
    EXPECT_FALSE(v->Source()->Charge());
    EXPECT_EQ(v->Grille()->MessageNonLue,
              QStringLiteral("Beaucoup de mouvements : tapez un article ci-dessus, ou choisissez une période."));
    // An unknown article opens nothing.
    int ecrans = 0;
    // Counts the requests to open the screen. An identifier with no article behind it must stop
    // before that point, and the hook is cleared afterwards because it refers to the local
    // counter.
    SurOuvrirEcran = [&](const QString&) { ++ecrans; };
    TxVueMouvements::OuvrirPourArticle(999999, false);
    EXPECT_EQ(ecrans, 0);
    SurOuvrirEcran = nullptr;
}

TEST_F(EcransStock, LeDialogueDesLotsControleSesParts)
{
    TxLignePiece l;
    l.CodeArticle = QStringLiteral("HUILE");
    l.Valorisation = QStringLiteral("LOT");
    l.Quantite = 10;
    TxLotEnStock a, b;
    a.IdLot = 1, a.NumeroLot = QStringLiteral("A"), a.Restante = 3;
    b.IdLot = 2, b.NumeroLot = QStringLiteral("B"), b.Restante = 4;
    // For an exit, column 3 holds the quantity taken from a batch and cannot exceed what remains:
    // 4 out of A's 3 is refused on the spot. The total is not checked while typing but by
    // Controler, which finds 3 + 4 = 7 against the 10 of the line.
    TxDialogueLots sortie(l, TxModeLots::mlLotsSortie, {a, b}, {});
    QString m;
    EXPECT_FALSE(sortie.EcrireCellule(0, 3, QStringLiteral("4"), m));
    EXPECT_EQ(m, QStringLiteral("Ce lot n'en a que 3."));
    ASSERT_TRUE(sortie.EcrireCellule(0, 3, QStringLiteral("3"), m));
    ASSERT_TRUE(sortie.EcrireCellule(1, 3, QStringLiteral("4"), m));
    EXPECT_EQ(sortie.Controler(), QStringLiteral("Les parts font 7, la ligne demande 10."));

    // For an entry the batches are typed: column 0 is the number, put in upper case, and column 2
    // the quantity. Duplicates are sought after that change of case, so "Abc" meets the ABC of row
    // 0. The refused row leaves no part behind, and the first batch still covers the 10.
    TxDialogueLots entree(l, TxModeLots::mlLotsEntree, {}, {});
    ASSERT_TRUE(entree.EcrireCellule(0, 0, QStringLiteral("abc"), m));
    EXPECT_EQ(entree.LireCellule(0, 0), QStringLiteral("ABC"));
    EXPECT_EQ(entree.LireCellule(0, 2), QStringLiteral("10")) << "the first batch takes the whole line";
    EXPECT_FALSE(entree.EcrireCellule(1, 0, QStringLiteral("Abc"), m));
    EXPECT_EQ(m, QStringLiteral("Le lot ABC est saisi deux fois."));
    EXPECT_TRUE(entree.Controler().isEmpty());
    ASSERT_EQ(entree.Ventilation().size(), 1);
    EXPECT_EQ(entree.Ventilation()[0].NumeroLot, QStringLiteral("ABC"));
}

TEST_F(EcransStock, UneEntreeALotsSeVentileParLeDialogue)
{
    const int32_t a = ArticleLot("HUILE");
    TxVueFichePieceStock* f = Fiche();
    // The dialog opens by itself once the article is placed: a batch typed there.
    int ouverts = 0;
    // Plays the user inside the dialog. Calling the grid's write callback has the effect of typing
    // in the cell, and the quantity is left for the dialog to fill. Any dialog without the "Parts"
    // grid is cancelled.
    FRepondre = [&](QDialog* d) {
        ++ouverts;
        auto* t = d->findChild<TZov_Tableau*>(QStringLiteral("Parts"));
        if (!t)
            return mrCancel;
        QString m;
        t->OnEcrireCellule(t, 0, 0, QStringLiteral("l24"), m);
        return mrOk;
    };
    ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("HUILE")));
    ASSERT_TRUE(Taper(f, 0, "QTE", QStringLiteral("6")));
    // The opening of the dialog may still be queued after the two cells are written, so the events
    // must run before the split is examined. The count is only asked to reach 1, because the
    // dialog can come up more than once.
    QCoreApplication::processEvents();
    EXPECT_GE(ouverts, 1);
    ASSERT_EQ(f->Piece().Lignes[0].Ventilation.size(), 1);
    EXPECT_EQ(f->Piece().Lignes[0].Ventilation[0].NumeroLot, QStringLiteral("L24"));
    // Without an answer set, a dialog raised during the save would be cancelled. The save must
    // therefore succeed with the split already made.
    FRepondre = nullptr;
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Physique(a, D1), 6);
    EXPECT_GT(Lot(a, D1, "L24"), 0);
}

TEST_F(EcransStock, LesColonnesCacheesLeSontPourCetUtilisateurSeulement)
{
    TxVueFichePieceStock* f = Fiche();
    ASSERT_GE(f->ColonneDe(QStringLiteral("TOTAL")), 0);
    FRepondre = [](QDialog* d) {
        auto* t = d->findChild<TZov_Tableau*>(QStringLiteral("Colonnes"));
        // Total is switched to "Non". The second write tries the same on the first three rows,
        // which are imposed and must resist, and gives the other rows back the value they already
        // have, so Total stays off.
        for (int r = 0; t && r < t->NbLignes(); ++r) {
            QString m;
            if (t->OnLireCellule(t, r, 0) == QLatin1String("Total"))
                t->OnEcrireCellule(t, r, 1, QStringLiteral("Non"), m);
            // Imposed: refused, they stay.
            t->OnEcrireCellule(t, r, 1, r < 3 ? QStringLiteral("Non") : t->OnLireCellule(t, r, 1), m);
        }
        return mrOk;
    };
    f->ChoisirColonnesSaisie();
    // A hidden column has no index: ColonneDe answers with a negative number, which is how the
    // tests tell whether a column is shown.
    EXPECT_LT(f->ColonneDe(QStringLiteral("TOTAL")), 0);
    for (const char* cle : {"ARTICLE", "LIBELLE", "QTE"})
        EXPECT_GE(f->ColonneDe(QString::fromLatin1(cle)), 0) << cle;
    // This opens a second form and destroys the first, so f is not used any more. The column is
    // still hidden, which shows that the choice was stored and not kept in the first form.
    EXPECT_LT(Fiche()->ColonneDe(QStringLiteral("TOTAL")), 0) << "kept for the user";
    Session().Fermer();
    TxUtilisateur u;
    u.Id = 2;
    u.Code = QStringLiteral("AUTRE");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    EXPECT_GE(Fiche()->ColonneDe(QStringLiteral("TOTAL")), 0) << "another user keeps every column";
}

TEST_F(EcransStock, UnArticleAGammesPoseUneLigneParCombinaison)
{
    ArticleAGammes("TSHIRT");
    // Finds a line of the article's ranges by its code alone. It works as long as the codes 35, 36
    // and BLEU are each found on one line in the test data.
    const auto ligne = [](const char* code) {
        return Compte(QStringLiteral("SELECT ID_LIGNE_GAMME FROM GAMMES_LIGNES WHERE CODE = ?"), {QString::fromLatin1(code)});
    };
    const int32_t t35 = ligne("35"), t36 = ligne("36"), bleu = ligne("BLEU");
    TxVueFichePieceStock* f = Fiche();
    QString m;
    // With no hook there is nothing to supply the quantities, and the article must be refused: a
    // line without its combination would not say which variant moves.
    SurSaisirQuantitesParGamme = nullptr;
    EXPECT_FALSE(Taper(f, 0, "ARTICLE", QStringLiteral("TSHIRT"), &m));
    EXPECT_EQ(m, QStringLiteral("Article à gammes : sans combinaison choisie, la ligne ne se pose pas."));
    // Stands in for the quantity grid and returns two combinations, 2 of size 35 and 3 of size 36,
    // both in blue. One typed article thus becomes two lines, followed by the usual empty one.
    SurSaisirQuantitesParGamme = [&](int32_t, const QString&, int, const TxInfoCaseGamme&, QVector<TxQuantiteGamme>& r) {
        r = {{t35, bleu, 2}, {t36, bleu, 3}};
        return true;
    };
    ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("TSHIRT"), &m)) << m.toStdString();
    SurSaisirQuantitesParGamme = nullptr;
    ASSERT_EQ(f->Piece().Lignes.size(), 3) << "two combinations and the empty line";
    EXPECT_EQ(f->Piece().Lignes[0].IdLigneGamme1, t35);
    EXPECT_DOUBLE_EQ(f->Piece().Lignes[1].Quantite, 3);
    EXPECT_EQ(f->Piece().Lignes[2].IdArticle, 0);
}

TEST_F(EcransStock, MemoriserLesCoutsSeDemandeAUneEntreeSeulement)
{
    TxPreferences::Ecrire(QStringLiteral("STOCK.MEMORISER_PA"), QStringLiteral("QUESTION"));
    const int32_t a = Article("VIS");
    Entrer(a, D1, 10);
    const QString question = QStringLiteral("Mémoriser les coûts saisis comme dernier prix d'achat des articles ?");
    for (const char* type : {"ENTSTK", "SORSTK"}) {
        FBoites.clear();
        // Answering no turns down the storing of the costs, not the save, which must still return
        // true. The boxes are cleared at each turn, so the exit cannot pass or fail on the
        // question asked for the entry.
        FRepondre = [](QDialog*) { return mrNo; };
        TxVueFichePieceStock* f = Fiche(QStringLiteral("TYPE:") + QString::fromLatin1(type));
        ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("VIS")));
        ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
        EXPECT_EQ(FBoites.join(u'\n').contains(question), QLatin1String(type) == QLatin1String("ENTSTK")) << type;
    }
}

TEST_F(EcransStock, UneCorrectionDUnDocumentAnnuleEntreTempsNEcritRien)
{
    const int32_t a = Article("VIS");
    Entrer(a, D1, 10);
    const int64_t id = Sortie({{a, 4}});
    const QString numero = TxPiecesStock::Lire(id).Numero;
    TxVueFichePieceStock* f = Fiche(QStringLiteral("CORRIGER:") + QString::number(id));
    // The document is cancelled after the correction form has loaded it, so the form holds an
    // outdated state. The save has to look at the document again and not rely on what it read when
    // it opened.
    TxPiecesStock::Annuler(id, QStringLiteral("ailleurs"));
    // Counted after the cancellation, so that any difference can come only from the refused save.
    const int avant = Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK"), {});
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(FBoites.join(u'\n').contains(
        QStringLiteral("le document %1 a été annulé entre-temps : la correction n'a plus d'objet.").arg(numero)))
        << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK"), {}), avant);
    EXPECT_FALSE(f->Piece().Existant) << "the document stays in preparation";
    EXPECT_EQ(f->Piece().Lignes.size(), 2) << "its line and the empty one";
}

TEST_F(EcransStock, OuvrirPourArticleRemetLaListeSurCetArticleEtSixMois)
{
    const int32_t a = Article("VIS");
    Article("ECROU");
    Entrer(a, D1, 10);
    TxVueMouvements* v = Liste();
    // Set to twelve months first, so that finding six months afterwards shows that the period was
    // really put back.
    v->ChoixPeriode()->SetPeriode(TxPeriode::DouzeMois());
    // Plays the part of the main window, which would bring the list forward. Activating the view
    // inside the hook is what lets it take up the article that was asked for.
    SurOuvrirEcran = [v](const QString&) { v->Activer(); };
    TxVueMouvements::OuvrirPourArticle(a, false);
    SurOuvrirEcran = nullptr;
    EXPECT_EQ(v->IdArticle(), a);
    EXPECT_EQ(v->Periode().Code, cpSixMois);
    EXPECT_TRUE(v->BoutonTous()->isVisibleTo(v));
    // A movement at 23:59 on the last day of the period is listed.
    Ecrire(QStringLiteral("UPDATE MOUVEMENTS_STOCK SET DATE_MVT = ? WHERE ID_ARTICLE = ?"),
           {(v->Periode().Au.SansHeure() + (23.0 * 60 + 59) / 1440.0).VersDateHeure(), a});
    v->Rafraichir();
    EXPECT_EQ(v->Source()->NbLignes(), 1);
}

TEST_F(EcransStock, UneCorrectionRendAuLotCeQueLeDocumentAvaitPris)
{
    const int32_t a = ArticleLot("HUILE");
    Entrer(a, D1, 5, QStringLiteral("A"));
    const int64_t lot = Lot(a, D1, "A");
    TxPieceStock p = TxPiecesStock::Nouvelle(QStringLiteral("SORSTK"));
    TxLignePiece l = TxPiecesStock::NouvelleLigne(a);
    l.Quantite = 3;
    // The split is given by hand because the document is validated without the form, which would
    // otherwise build it.
    l.Ventilation = {Ventilation(3, QStringLiteral("A"), lot)};
    p.Lignes << l;
    const int64_t id = TxPiecesStock::Valider(p, false);
    TxVueFichePieceStock* f = Fiche(QStringLiteral("CORRIGER:") + QString::number(id));
    QString disponible;
    // Reads the available quantity, column 2 of the first part, while the dialog is up, then
    // cancels so that the line is not changed.
    FRepondre = [&](QDialog* d) {
        if (auto* t = d->findChild<TZov_Tableau*>(QStringLiteral("Parts")))
            disponible = t->OnLireCellule(t, 0, 2);
        return mrCancel;
    };
    f->TabLignes()->AllerA(0, 0, false);
    f->Ventiler(0);
    EXPECT_EQ(disponible, QStringLiteral("5")) << "2 left in the batch, 3 given back";
}

TEST_F(EcransStock, QuestionsEtRefusDeLaListe)
{
    const int32_t a = Article("VIS");
    Entrer(a, D1, 10);
    const int64_t id = Sortie({{a, 1}});
    const QString numero = TxPiecesStock::Lire(id).Numero;
    TxVueMouvements* v = Liste();
    ASSERT_EQ(v->Source()->NbLignes(), 1);
    v->Grille()->AllerA(0);
    v->ExecuterAction(QStringLiteral("MVT_ANNULER"));
    // No answer is set, so the question is cancelled. The box must be a single one, and the
    // movement must still be valid afterwards.
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Annuler le document %1 ? Ses mouvements passent à l'état annulé et le "
                                                   "stock est recalculé. Rien n'est effacé, et le numéro %1 ne resservira pas.")
                                        .arg(numero)))
        << FBoites[0].toStdString();
    EXPECT_EQ(NbMouvements("SORSTK"), 1) << "cancelled by the question: nothing changes";
    // An inventory difference is corrected in its stock-taking.
    Ecrire(QStringLiteral("UPDATE MOUVEMENTS_STOCK SET TYPE_DOC_SOURCE = 'INVENT', ID_DOC_SOURCE = 99 WHERE TYPE_DOC_SOURCE = 'SORSTK'"), {});
    FBoites.clear();
    v->ExecuterAction(QStringLiteral("MVT_CORRIGER"));
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(
        QStringLiteral("Ce mouvement est l'écart d'un inventaire : il se corrige dans l'inventaire qui l'a produit.")));
}

TEST_F(EcransStock, LesFournisseursDUneEntree)
{
    Article("VIS");
    const int32_t f1 = Fournisseur("F1", "Forges");
    Fournisseur("F2", "Visserie");
    TxVueFichePieceStock* f = Fiche();
    ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("VIS")));
    QString m;
    EXPECT_FALSE(Taper(f, 0, "FOURN", QStringLiteral("NUL"), &m));
    EXPECT_EQ(m, QStringLiteral("Aucun fournisseur « NUL ». Choisissez dans la liste, ou cliquez sur la loupe (F4)."));
    ASSERT_TRUE(Taper(f, 0, "FOURN", QStringLiteral("f2"), &m));
    // A reference into the document's own lines, so that the table can set the supplier fields one
    // by one. It is not used after the cells are written again further down, because adding a line
    // could move the storage.
    TxLignePiece& l = const_cast<TxPieceStock&>(f->Piece()).Lignes[0];
    // The sentence depends on four facts. An article with no supplier gets this one as its main
    // one. If it is to become the main one, the sentence names the one it replaces, when there is
    // one. Otherwise it is either already attached as secondary, or will be.
    const struct {
        bool AvaitUn;
        int32_t Principal;
        bool Devenir, DejaLie;
        const char* Texte;
    } cas[] = {
        {false, 0, false, false, "F2 deviendra le fournisseur principal de VIS."},
        {true, f1, true, false, "F2 deviendra le fournisseur principal de VIS, à la place de F1."},
        {true, 0, true, false, "F2 deviendra le fournisseur principal de VIS."},
        {true, f1, false, true, "F2 est déjà un fournisseur secondaire de VIS."},
        {true, f1, false, false, "F2 sera rattaché à VIS comme fournisseur secondaire. La loupe (F4) permet d'en faire le principal."},
    };
    for (const auto& c : cas) {
        l.AvaitUnFournisseur = c.AvaitUn;
        l.IdPrincipal = c.Principal;
        l.CodePrincipal = c.Principal ? QStringLiteral("F1") : QString();
        l.DevenirPrincipal = c.Devenir;
        l.FournisseurDejaLie = c.DejaLie;
        EXPECT_EQ(f->ExplicationFournisseur(0), QString::fromUtf8(c.Texte));
    }
    // A price typed by hand stays when the supplier changes.
    ASSERT_TRUE(Taper(f, 0, "PRIX", QStringLiteral("7,5")));
    ASSERT_TRUE(Taper(f, 0, "FOURN", QStringLiteral("F1"), &m));
    EXPECT_EQ(f->Piece().Lignes[0].PrixUnitaire, Monnaie::DepuisDouble(7.5));
    EXPECT_EQ(f->Piece().Lignes[0].IdFournisseur, f1);
}

TEST_F(EcransStock, UnTexteQuiNeProposaitRienNeSeRelitPasEnSAllongeant)
{
    Article("VIS");
    TxVueFichePieceStock* f = Fiche();
    const int c = f->ColonneDe(QStringLiteral("ARTICLE"));
    // First shows that a search does find VIS, so the empty answers below come from the rule on
    // lengthened texts and not from a column that never proposes anything.
    EXPECT_EQ(f->Proposer(c, QStringLiteral("VI")).size(), 1);
    EXPECT_TRUE(f->Proposer(c, QStringLiteral("XZ")).isEmpty());
    // Created meanwhile, it is not sought: "XZQ" lengthens a text that found nothing.
    Article("XZQ1");
    EXPECT_TRUE(f->Proposer(c, QStringLiteral("XZQ")).isEmpty());
    EXPECT_EQ(f->Proposer(c, QStringLiteral("XZQ1 ")).size(), 0);
    EXPECT_EQ(f->Proposer(c, QStringLiteral("X")).size(), 1) << "a shorter text is sought again";
}

TEST_F(EcransStock, LaLoupeDuFournisseurEnFaitLePrincipal)
{
    const int32_t a = Article("VIS");
    const int32_t f1 = Fournisseur("F1", "Forges");
    const int32_t f2 = Fournisseur("F2", "Visserie");
    TxVueFichePieceStock* f = Fiche();
    ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("VIS")));
    // With no supplier yet, the one chosen becomes the main one without asking, so the dialog gets
    // no tick box: its label is empty.
    TxOptionsChoix o = f->OptionsFournisseur(0);
    EXPECT_EQ(o.Indication,
              QStringLiteral("VIS n'a pas encore de fournisseur : celui que vous choisissez deviendra son fournisseur principal."));
    EXPECT_TRUE(o.LibelleCase.isEmpty());
    // A first entry makes F1 the main supplier.
    ASSERT_TRUE(Taper(f, 0, "FOURN", QStringLiteral("F1")));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ? AND ID_TIERS = ? AND "
                                    "PRINCIPAL"),
                     {a, f1}),
              1);

    // A new form is needed: it reads the article again, which now has F1 as its main supplier. The
    // tick box gets its label at this point, since there is a main supplier to replace.
    f = Fiche();
    ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("VIS")));
    o = f->OptionsFournisseur(0);
    EXPECT_EQ(o.Indication, QStringLiteral("Fournisseur principal de VIS : F1 - Forges. Un autre fournisseur lui sera "
                                           "rattaché comme fournisseur secondaire. Effacez la recherche pour voir tous "
                                           "les fournisseurs."));
    EXPECT_EQ(o.LibelleCase, QStringLiteral("En faire le fournisseur principal de VIS"));
    // F4 on the supplier cell: F2 picked, the box ticked.
    QString indication;
    FRepondre = [&](QDialog* d) {
        auto* liste = d->findChild<TZov_Liste*>(QStringLiteral("Lignes"));
        auto* coche = d->findChild<TZov_Case*>();
        // The dialog was opened on the text "f2" and must come up with its list already narrowed
        // to one row. Anything else is cancelled, and the checks below then fail instead of
        // picking a wrong supplier.
        if (!liste || !coche || liste->count() != 1)
            return mrCancel;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            if (e->Texte().startsWith(QStringLiteral("Fournisseur principal")))
                indication = e->Texte();
        liste->setCurrentRow(0);
        coche->SetCoche(true);
        return mrOk;
    };
    f->ChercherFournisseur(0, QStringLiteral("f2"));
    FRepondre = nullptr;
    EXPECT_FALSE(indication.isEmpty()) << "the hint is shown in the dialog";
    EXPECT_EQ(f->Piece().Lignes[0].IdFournisseur, f2);
    EXPECT_TRUE(f->Piece().Lignes[0].DevenirPrincipal);
    EXPECT_EQ(f->TabLignes()->ColonneCourante(), f->ColonneDe(QStringLiteral("FOURN")));
    EXPECT_EQ(f->ExplicationFournisseur(0), QStringLiteral("F2 deviendra le fournisseur principal de VIS, à la place de F1."));
    // Typed again by hand, the supplier loses the tick.
    ASSERT_TRUE(Taper(f, 0, "FOURN", QStringLiteral("F1")));
    ASSERT_TRUE(Taper(f, 0, "FOURN", QStringLiteral("F2")));
    EXPECT_FALSE(f->Piece().Lignes[0].DevenirPrincipal);
    // Retyping removed the tick, so it is put back directly in the document to try the save with
    // it.
    const_cast<TxPieceStock&>(f->Piece()).Lignes[0].DevenirPrincipal = true;
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    // LIST joins the identifiers of all the main suppliers. Comparing with F2 alone shows at once
    // that F2 has become the main one and that F1 no longer is: with two of them the text would
    // hold both.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIST(ID_TIERS) FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ? AND PRINCIPAL"), {a}),
              QString::number(f2));

    // On an exit the supplier is an information only.
    Entrer(a, D1, 5);
    f = Fiche(QStringLiteral("TYPE:SORSTK"));
    ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("VIS")));
    o = f->OptionsFournisseur(0);
    EXPECT_EQ(o.Indication, QStringLiteral("Sur une sortie ou un transfert, le fournisseur de la ligne n'est pas rattaché "
                                           "à l'article : c'est une information."));
    EXPECT_TRUE(o.LibelleCase.isEmpty());
}

TEST_F(EcransStock, AjouterUnArticleParLeDialogueEtLaLoupe)
{
    const int32_t vis = Article("VIS");
    Article("POSE", "PRESTATION");
    const int32_t vieux = Article("VIEUX");
    Ecrire(QStringLiteral("UPDATE ARTICLES SET ACTIF = FALSE WHERE ID_ARTICLE = ?"), {vieux});
    TxVueFichePieceStock* f = Fiche();
    QStringList codes;
    QString choisir = QStringLiteral("VIS");
    // One answer serves two dialogs. With a "Lignes" list it is the chooser: the codes offered are
    // noted and the row that starts with the wanted code is selected. Without that list it is the
    // question. The code to choose is captured by reference, so changing it below changes the next
    // pick.
    FRepondre = [&](QDialog* d) {
        auto* liste = d->findChild<TZov_Liste*>(QStringLiteral("Lignes"));
        if (!liste)
            return mrNo; // the question about an inactive article
        codes.clear();
        for (int i = 0; i < liste->count(); ++i) {
            const QString t = liste->item(i)->text();
            codes << t.section(u' ', 0, 0);
            if (t.startsWith(choisir))
                liste->setCurrentRow(i);
        }
        return mrOk;
    };
    f->AjouterArticle();
    EXPECT_TRUE(codes.contains(QStringLiteral("VIS")));
    EXPECT_FALSE(codes.contains(QStringLiteral("POSE"))) << "a service moves no stock";
    ASSERT_EQ(f->Piece().Lignes[0].IdArticle, vis);
    EXPECT_EQ(f->TabLignes()->LigneCourante(), 0);
    EXPECT_EQ(f->TabLignes()->ColonneCourante(), f->ColonneDe(QStringLiteral("QTE")));
    // An inactive article asks first; "Non" places nothing.
    FBoites.clear();
    choisir = QStringLiteral("VIEUX");
    f->AjouterArticle();
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("L'article « VIEUX » est inactif. L'utiliser quand même ?")))
        << FBoites.join(u'\n').toStdString();
    // The refused article leaves the line of VIS and the empty one as they were. The second line
    // stays free and is the one the F4 search fills next.
    EXPECT_EQ(f->Piece().Lignes.size(), 2);
    EXPECT_EQ(f->Piece().Lignes[1].IdArticle, 0);
    FRepondre = nullptr;

    // F4 on the article cell hands the stock filter and the title to the chooser.
    QString condition, titre;
    SurChoisirArticle = [&](int32_t& id, const QString&, const QString& c, const QString& t) {
        condition = c;
        titre = t;
        id = vis;
        return true;
    };
    f->ChercherArticle(1, QStringLiteral("vi"));
    SurChoisirArticle = nullptr;
    EXPECT_EQ(titre, QStringLiteral("Article à mouvementer"));
    EXPECT_EQ(condition, TxVueFichePieceStock::FiltreArticles());
    EXPECT_EQ(f->Piece().Lignes[1].IdArticle, vis);
    EXPECT_EQ(f->TabLignes()->ColonneCourante(), f->ColonneDe(QStringLiteral("QTE")));
}

TEST_F(EcransStock, LesPartsDUneEntreeSeRangentDansUnEmplacement)
{
    TxLignePiece l;
    l.CodeArticle = QStringLiteral("HUILE");
    l.Valorisation = QStringLiteral("LOT");
    l.Quantite = 4;
    const QVector<TxCodeLibelle> places = {{QStringLiteral("A1"), QStringLiteral("Allée 1"), 5},
                                           {QStringLiteral("B2"), QStringLiteral("Bac 2"), 6}};
    // Colonnes is the number of columns expected, and Colonne the index of the place column, or -1
    // where the row checks the count only. Places add one column to an entry: 3 becomes 4 for
    // batches, and serial numbers have 2. An exit has 4 columns here and its cells are not tried.
    const struct {
        TxModeLots Mode;
        bool Serie;
        QVector<TxCodeLibelle> Places;
        int Colonnes, Colonne;
    } cas[] = {
        {TxModeLots::mlLotsEntree, false, places, 4, 3},
        {TxModeLots::mlLotsEntree, false, {}, 3, -1},
        {TxModeLots::mlSeriesEntree, true, places, 2, 1},
        {TxModeLots::mlLotsSortie, false, places, 4, -1},
    };
    for (const auto& c : cas) {
        l.TypeArticle = c.Serie ? QStringLiteral("SERIALISE") : QStringLiteral("UNITE");
        l.Valorisation = c.Serie ? QString() : QStringLiteral("LOT");
        TxLotEnStock lot;
        lot.IdLot = 1, lot.NumeroLot = QStringLiteral("X"), lot.Restante = 9;
        TxDialogueLots d(l, c.Mode, {lot}, {}, c.Places);
        EXPECT_EQ(d.Tableau()->Colonnes().size(), c.Colonnes) << int(c.Mode);
        if (c.Colonne < 0)
            continue;
        QString m;
        ASSERT_TRUE(d.EcrireCellule(0, 0, QStringLiteral("n1"), m)) << m.toStdString();
        // The place is recognised without its blanks and in any case: " b2 " becomes B2, whose
        // identifier is 6.
        ASSERT_TRUE(d.EcrireCellule(0, c.Colonne, QStringLiteral(" b2 "), m));
        EXPECT_EQ(d.LireCellule(0, c.Colonne), QStringLiteral("B2"));
        ASSERT_EQ(d.Ventilation().size(), 1);
        EXPECT_EQ(d.Ventilation()[0].IdEmplacement, 6);
        // An unknown place is not refused: the write succeeds but the part ends up with identifier
        // 0. The earlier B2 must not remain behind the new text.
        ASSERT_TRUE(d.EcrireCellule(0, c.Colonne, QStringLiteral("ZZ"), m));
        EXPECT_EQ(d.Ventilation()[0].IdEmplacement, 0) << "outside the depot's places: none";
    }

    // Through the form: the batch lands in the place chosen.
    const int32_t a = ArticleLot("HUILE");
    // One place in each depot, so that the list offered shows whether it is limited to the depot
    // of the document.
    Ecrire(QStringLiteral("INSERT INTO EMPLACEMENTS (ID_DEPOT, CODE, LIBELLE) VALUES (?, 'R1', 'Rayon 1')"), {D1});
    Ecrire(QStringLiteral("INSERT INTO EMPLACEMENTS (ID_DEPOT, CODE, LIBELLE) VALUES (?, 'R9', 'Ailleurs')"), {D2});
    const int32_t r1 = Compte(QStringLiteral("SELECT ID_EMPLACEMENT FROM EMPLACEMENTS WHERE CODE = 'R1'"));
    TxVueFichePieceStock* f = Fiche();
    QStringList offerts;
    FRepondre = [&](QDialog* d) {
        auto* t = d->findChild<TZov_Tableau*>(QStringLiteral("Parts"));
        if (!t || t->Colonnes().size() < 4)
            return mrCancel;
        for (const TxCodeLibelle& e : t->Colonnes()[3].Elements)
            offerts << e.Code;
        QString m;
        t->OnEcrireCellule(t, 0, 0, QStringLiteral("L7"), m);
        t->OnEcrireCellule(t, 0, 3, QStringLiteral("R1"), m);
        return mrOk;
    };
    ASSERT_TRUE(Taper(f, 0, "ARTICLE", QStringLiteral("HUILE")));
    QCoreApplication::processEvents();
    FRepondre = nullptr;
    // The places are added to this list each time the dialog opens, so finding R1 alone also means
    // that the dialog came up once.
    EXPECT_EQ(offerts, QStringList{QStringLiteral("R1")}) << "the places of the document's depot only";
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT ID_EMPLACEMENT FROM ARTICLES_LOTS WHERE ID_LOT = ?"), {qlonglong(Lot(a, D1, "L7"))}),
              r1);
}

TEST_F(EcransStock, LaLimiteDuDossierSuitLesLecturesSansFiltre)
{
    const int32_t a = Article("VIS");
    const int32_t b = Article("ECROU");
    Entrer(a, D1, 10);
    Entrer(b, D1, 10);
    Sortie({{a, 1}, {b, 1}});
    // The ceiling is global and shared by the lists. It is kept here so that each turn can put it
    // back before its checks and the next turn can open its list under the normal value.
    const int32_t plafond = PlafondLignesListe;
    // When the mark that the dossier is limited gets set or removed. Two exits fall within six
    // months: under a ceiling of 1000 an unfiltered reading removes the mark, and under a ceiling
    // of 1 it sets it. A filtered reading, or one over another period, says nothing about the
    // usual reading, so the mark stays as it was.
    const struct {
        const char* Nom;
        bool Avant;      // the dossier already marked
        int32_t Plafond; // the list source's ceiling
        bool Filtre;     // a column filter on the article
        bool Douze;      // another period than six months
        bool Apres;
    } cas[] = {
        {"under the ceiling, no filter: deleted", true, 1000, false, false, false},
        {"under the ceiling, a filter: left", true, 1000, true, false, true},
        {"over the ceiling: set", false, 1, false, false, true},
        {"another period: left", false, 1, false, true, false},
    };
    for (const auto& c : cas) {
        TxPreferences::Ecrire(QStringLiteral("STOCK.MOUVEMENTS.LIMITE"), c.Avant ? QStringLiteral("1") : QString());
        TxVueMouvements* v = Liste();
        if (c.Filtre)
            v->Source()->Colonne(QStringLiteral("ARTICLE"))->Filtre = QStringLiteral("VIS");
        PlafondLignesListe = c.Plafond;
        if (c.Douze) {
            // As the user does: the chooser changes, the list reads again.
            v->ChoixPeriode()->SetPeriode(TxPeriode::DouzeMois());
            v->ChoixPeriode()->OnChange(v->ChoixPeriode());
        } else {
            // The toolbar's "Actualiser": the wait ends, the list reads.
            v->ExecuterAction(QStringLiteral("ACTUALISER"));
            v->Rafraichir();
        }
        PlafondLignesListe = plafond;
        // Shows that a reading did take place, complete or stopped by the ceiling. Without this, a
        // list still waiting could pass the rows where the mark does not change.
        EXPECT_TRUE(v->Source()->Charge() || v->Source()->PlafondDepasse()) << c.Nom;
        EXPECT_EQ(TxVueMouvements::DossierLimite(), c.Apres) << c.Nom;
    }
}

TEST_F(EcransStock, LesGenresOffertsSelonLesDepots)
{
    const int32_t a = Article("VIS");
    Entrer(a, D1, 10);
    TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("OUI"));
    TxPieceStock t = TxPiecesStock::Nouvelle(QStringLiteral("TRFDEP"));
    t.IdDepotDestination = D2;
    TxLignePiece l = TxPiecesStock::NouvelleLigne(a);
    l.Quantite = 2;
    t.Lignes << l;
    // The transfer has to be stored while several depots are allowed. The preference is switched
    // off afterwards to see how the form treats a document it would no longer offer to create.
    const int64_t id = TxPiecesStock::Valider(t, false);
    EXPECT_EQ(Fiche(QStringLiteral("TYPE:TRFDEP"))->LsType()->NbElements(), 3);
    TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("NON"));
    TxVueFichePieceStock* f = Fiche(QStringLiteral("type:trfdep:42"));
    EXPECT_EQ(f->Piece().TypePiece, QStringLiteral("ENTSTK"));
    EXPECT_EQ(f->LsType()->NbElements(), 2) << "one depot: no transfer";
    // Now a stored document: the third kind comes back in the list because the transfer must be
    // able to show what it is, and its arrival depot stays visible.
    f = Fiche(QString::number(id));
    EXPECT_EQ(f->LsType()->NbElements(), 3);
    EXPECT_EQ(f->LsType()->Valeur(), QStringLiteral("TRFDEP")) << "a stored transfer shows its kind";
    EXPECT_TRUE(f->LsDepotDest()->isVisibleTo(f));
}

// Two workstations on one database, embedded and on the test server: what
// the other one wrote meanwhile is read again when this one writes.
class StockDeuxPostes : public ListesFraiches<TestBase> {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // The other workstation: a connection of its own, with its own transactions. What it writes
    // does not go through the objects of the form under test.
    std::unique_ptr<TxConnexion> FAutre;
    QStringList FBoites;
    int32_t FDepot = 0, FArticle = 0;

    void SetUp() override
    {
        ListesFraiches<TestBase>::SetUp();
        // The base class may skip the test, and what follows needs its database. TearDown runs all
        // the same, so it must cope with a window and a second connection that were never created.
        if (IsSkipped())
            return;
        LectureFondActive = false;
        ForcerPixelsParPouce(96);
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return mrCancel;
        };
        // Inserts the type or updates it, matched on its code, so the article below can be created
        // whether or not the database already has it.
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES ('UNITE', 'Unité', "
                              "'UNITE') MATCHING (CODE)"));
        FDepot = TxDepots::Principal();
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QStringLiteral("VIS");
        a.Libelle = QStringLiteral("Vis");
        FArticle = TxArticles::Enregistrer(a);
        // Puts 10 units in stock through the movement function itself, inside a transaction and
        // before the second connection is opened.
        TxAppelMouvement m;
        m.IdArticle = FArticle;
        m.IdDepot = FDepot;
        m.Sens = 1;
        m.TypeMvt = m.Motif = QStringLiteral("ENTREE");
        m.DateMvt = DateHeure::Maintenant();
        m.Quantite = 10;
        Connexion().DansTransaction([&] { TxStocks::Mouvementer(m); });
        FAutre = AutrePoste();
    }
    void TearDown() override
    {
        FFenetre.reset();
        // The second connection is closed before the base class puts away the database it is
        // attached to.
        FAutre.reset();
        SurMontrerModal = nullptr;
        Session().Fermer();
        ListesFraiches<TestBase>::TearDown();
    }
    TxVueFichePieceStock* Fiche(const QString& cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(940, 700);
        auto* f = new TxVueFichePieceStock;
        f->SetCle(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    void EcrireAilleurs(const QString& sql, const QVariantList& params)
    {
        // The write has its own transaction, finished when the call returns, so the form then
        // faces a change already made and not one still pending.
        FAutre->DansTransaction([&] { FAutre->Executer(sql, params); });
    }
    static int NbMouvements() { return Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK")); }
};

TEST_P(StockDeuxPostes, UneCorrectionDUnDocumentAnnuleAilleursNEcritRien)
{
    TxPieceStock p = TxPiecesStock::Nouvelle(QStringLiteral("SORSTK"));
    TxLignePiece l = TxPiecesStock::NouvelleLigne(FArticle);
    l.Quantite = 4;
    p.Lignes << l;
    const int64_t id = TxPiecesStock::Valider(p, false);
    TxVueFichePieceStock* f = Fiche(QStringLiteral("CORRIGER:") + QString::number(id));
    EXPECT_DOUBLE_EQ(f->Piece().Lignes[0].StockAvant, 10) << "what the exit took is given back";
    // Only the state of the document changes; its movement is left alone. The refusal must
    // therefore come from reading the document's state again at the save, and the number of
    // movements must not move.
    EcrireAilleurs(QStringLiteral("UPDATE PIECES_STOCK SET ETAT = 'ANNULE' WHERE ID_PIECE = ?"), {qlonglong(id)});
    const int avant = NbMouvements();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(FBoites.join(u'\n').contains(
        QStringLiteral("le document %1 a été annulé entre-temps : la correction n'a plus d'objet.").arg(p.Numero)))
        << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(NbMouvements(), avant);
    EXPECT_FALSE(f->Piece().Existant);
}

TEST_P(StockDeuxPostes, UnArticleMisEnInventaireAilleursNeSePosePlus)
{
    // The form opens before the inventory exists, so nothing it loaded can know about it. The
    // refusal has to come from a check made when the article is typed.
    TxVueFichePieceStock* f = Fiche(QStringLiteral("TYPE:SORSTK"));
    EcrireAilleurs(QStringLiteral("INSERT INTO INVENTAIRES (NUMERO, ID_DEPOT, ETAT) VALUES ('INV-2', ?, 'COMPTAGE')"), {FDepot});
    const qlonglong inventaire = Compte(QStringLiteral("SELECT ID_INVENTAIRE FROM INVENTAIRES WHERE NUMERO = 'INV-2'"));
    EcrireAilleurs(QStringLiteral("INSERT INTO INVENTAIRES_LIGNES (ID_INVENTAIRE, ID_DEPOT, ID_ARTICLE) VALUES (?, ?, ?)"),
                   {inventaire, FDepot, FArticle});
    QString m;
    EXPECT_FALSE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("VIS"), m));
    EXPECT_EQ(m, QStringLiteral("VIS est en cours d'inventaire dans ce dépôt : comptez-le ou libérez-le avant de le "
                                "mouvementer."));
    // The refused article must not stay on the line: a later save would otherwise move stock that
    // is being counted.
    EXPECT_EQ(f->Piece().Lignes[0].IdArticle, 0);
}

// The tests of this fixture take a parameter, so they run only through this instantiation, which
// must remain after the fixture's definition.
ZOV_INSTANCIER_MODES(StockDeuxPostes);

} // namespace
