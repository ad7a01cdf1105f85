// Received supplier invoices through their dialogs: the empty list and its
// row actions, the paper entry with its proposed VAT and its refusals, an
// electronic one whose note only changes, and the matching of a reception
// note into the supplier invoice that leaves the list.
#include "tests/screens/24-banking/EcransBanque.h"

#include "data/documents/EnregistrementPiece.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "einvoice/CII.h"
#include "einvoice/LectureXml.h"
#include "einvoice/Modele.h"
#include "screens/24-banking/Banque.h"
#include "screens/24-banking/FacturesRecues.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"
#include "tests/support/Enfant.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <cmath>

#include <deque>
#include <memory>

using namespace zov;
using namespace zov::test;
namespace R = zov::TxFacturesRecues;

namespace {

// The scripted dialogs answered in turn; every other box recorded and
// answered by its only button.
class TxScenario {
public:
    // The hook is one global function and the lambda holds this, so a scenario must stay where it
    // was built and only one can be in force at a time: a second one would replace the first.
    TxScenario()
    {
        SurMontrerModal = [this](QDialog* d) {
            // The program's own dialogs are told from plain message boxes by their children: an
            // Enregistrer button, a Pointage grid or a Recues grid. A dialog with none of these
            // falls through to the recorded boxes below.
            if (d->findChild<TZov_Bouton*>(QStringLiteral("Enregistrer")) || d->findChild<TZov_Tableau*>(QStringLiteral("Pointage"))
                || d->findChild<TZov_Tableau*>(QStringLiteral("Recues"))) {
                // Taking the front of an empty deque is undefined behaviour, so a dialog without a
                // step fails the test and is cancelled. Tests also rely on this to prove that no
                // dialog opened.
                if (FEtapes.empty()) {
                    ADD_FAILURE() << "dialogue imprévu";
                    return int(mrCancel);
                }
                // The step leaves the queue before it runs, because it may itself open a dialog
                // and come back into this hook. Left at the front, it would be run again for the
                // inner dialog.
                auto etape = FEtapes.front();
                FEtapes.pop_front();
                etape(d);
                // The answer is whatever the step left on the dialog, through a clicked button or
                // setResult. A step that touches neither gives 0, which the callers here see as
                // nothing done.
                return d->result();
            }
            // Title and text are recorded for the same box in the same pass, so Titres and Boites
            // stay aligned as long as a test clears neither or both.
            Titres << d->windowTitle();
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            // A box with a single label is recorded as its bare text, which lets the tests compare
            // for equality; with several labels the parts are separated by bars.
            Boites << textes.join(QStringLiteral(" | "));
            const auto boutons = d->findChildren<TZov_Bouton*>();
            // A queued answer wins over the button rule below, and it serves the next box that is
            // not a scripted dialog, whatever that box asks.
            if (!FReponses.empty()) {
                const int r = FReponses.front();
                FReponses.pop_front();
                return r;
            }
            // With several buttons, or none, the answer is mrCancel: a confirmation is therefore
            // declined unless the test queued an answer with Repondre.
            return boutons.size() == 1 ? boutons[0]->ModalResult() : int(mrCancel);
        };
    }
    // The lambda would otherwise outlive the object it points to and be called on freed memory at
    // the next modal dialog.
    ~TxScenario() { SurMontrerModal = nullptr; }
    // Steps are served in the order the dialogs open, so the step of a dialog opened from inside
    // another one is queued after its parent's.
    void Puis(std::function<void(QDialog*)> f) { FEtapes.push_back(std::move(f)); }
    // To be queued before the call that opens the box, since the box is answered at once, inside
    // that call.
    void Repondre(int r) { FReponses.push_back(r); }
    QString Derniere() const { return Boites.isEmpty() ? QString() : Boites.last(); }
    QStringList Boites;
    QStringList Titres;

private:
    std::deque<std::function<void(QDialog*)>> FEtapes;
    std::deque<int> FReponses;
};

// The row of the 20 % rate in the entry's VAT grid; its size when none.
int Rang20(const TxDialogueSaisie& st)
{
    // Rates are floating point, hence the tolerance instead of an equality. Callers must compare
    // the result with the size before using it as an index.
    int r = 0;
    while (r < st.FTva.size() && std::fabs(st.FTva[r].Taux - 20) > 0.0001)
        ++r;
    return r;
}

// The bytes written as that file of the folder; its path.
QString EcrireFichier(const QTemporaryDir& dir, const char* nom, const QByteArray& octets)
{
    // The QFile is closed by its destructor on return, so the bytes are on disk when the caller
    // gets the path. A file of the same name is overwritten.
    const QString chemin = dir.filePath(QString::fromLatin1(nom));
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    return chemin;
}

// EXPECT and not ASSERT, because ASSERT needs a function returning void: a missing child is
// reported here, then null is returned, and a caller that may go on must test it.
template <class T>
T* Enfant(QDialog* d, const char* nom)
{
    T* t = d->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(t, nullptr) << nom;
    return t;
}

// The handler is called directly, without a mouse event, and runs to its end: each dialog it opens
// has gone through the modal hook by the time this returns. The button's enabled state plays no
// part.
void Cliquer(QDialog* d, const char* nom)
{
    if (TZov_Bouton* b = Enfant<TZov_Bouton>(d, nom))
        b->OnClick(b);
}

// Each test starts with one supplier, code FRC, that has its supplier row and a main billing
// address, and with the clock set to 20 March 2026 at 10:00.
class EcranFacturesRecues : public EcranBanque {
protected:
    void SetUp() override
    {
        EcranBanque::SetUp();
        // Papier sets no date itself, so the 20/03/2026 expected in the lists and in the deletion
        // question comes from this fixed clock.
        TxPiecesVente::DefinirMaintenant(DateHeure::Depuis(2026, 3, 20, 10));
        TxPiecesVente::InstallerAppuisTotaux();
        InstallerAppuisPaiements();
        FFournisseur = Fournisseur(QStringLiteral("FRC"));
        Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {FFournisseur});
        // The name shown in the list and in the entry's heading is this address's NOM, so the
        // tests expect « Pièces du Rhône » beside the code FRC.
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Pièces du Rhône', TRUE)"),
               {FFournisseur});
    }
    // The clock and the supports outlive the fixture object, so they are undone here, before the
    // base class takes down what it set up.
    void TearDown() override
    {
        RetirerAppuisPaiements();
        TxPiecesVente::DefinirAppuisTotaux({});
        TxPiecesVente::DefinirMaintenant(DateHeure());
        EcranBanque::TearDown();
    }
    // The single VAT row is built from the totals, so the amounts passed must agree at 20 %: 40.00
    // and 8.00 give 48.00. The invoice is returned after its saving, and callers use its Id to
    // reach the stored row.
    TxFactureRecue Papier(const QString& reference, const char* ht = "100.00", const char* tva = "20.00", const char* ttc = "120.00")
    {
        TxFactureRecue f = R::Nouvelle(FFournisseur);
        f.Reference = reference;
        Monnaie::Lire(QString::fromLatin1(ht), f.TotalHt);
        Monnaie::Lire(QString::fromLatin1(tva), f.TotalTva);
        Monnaie::Lire(QString::fromLatin1(ttc), f.TotalTtc);
        f.Tva = {{20, f.TotalHt, f.TotalTva}};
        R::Enregistrer(f);
        return f;
    }
    // An article at 20 % without stock, code PTFILTRE.
    static int32_t Article()
    {
        // Insert or update, so that the foreign data this article needs is there whether or not
        // the database already had the UNITE type.
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES ('UNITE', 'UNITE', 'UNITE') "
                              "MATCHING (CODE)"));
        // Several active codes may share the 20 % rate; the ordering makes the choice the same at
        // each run. There must be at least one, which is why the callers check Tva20 first.
        const QString codeTva = Texte(QStringLiteral("SELECT FIRST 1 CODE FROM TVA WHERE ACTIF AND TAUX = 20 ORDER BY CODE"));
        return int32_t(Connexion().ScalaireInt64(
            QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, CODE_TVA, GESTION_STOCK, ACTIF, UNITE_VENTE) "
                           "VALUES ('PTFILTRE', 'Filtre', 'UNITE', ?, FALSE, TRUE, 'U') RETURNING ID_ARTICLE"),
            {codeTva}, 0));
    }
    // A validated reception note of the article at 20.00, dated that day of March 2026.
    TxPieceVente Bon(int32_t article, double quantite, int jour) const
    {
        TxPieceVente bon = TxPiecesVente::NouvellePourFournisseur(FFournisseur, QStringLiteral("BRFOU"));
        bon.DatePiece = DateHeure::Depuis(2026, 3, jour);
        TxLigneVente l;
        // The line is filled from the article and the supplier first, then quantity and price are
        // set over it; the other order could lose the 20.00 the tests count on.
        TxPiecesVente::RemplirLigneAchat(l, article, FFournisseur);
        l.Quantite = quantite;
        Monnaie::Lire(QStringLiteral("20.00"), l.PrixUnitaireHt);
        bon.Lignes << l;
        // Totals are computed once the line is complete and before the note is validated: 3 units
        // at 20.00 make 60.00 before tax.
        bon.CalculerTotaux();
        TxPiecesVente::EnregistrerValide(bon);
        return bon;
    }
    static int32_t Tva20()
    {
        // The VAT rates come from the database and not from the fixture, so the tests that need 20
        // % skip themselves when this count is 0.
        return int32_t(Entier(QStringLiteral("SELECT COUNT(*) FROM TVA WHERE ACTIF AND TAUX = 20")));
    }
    // Set in SetUp. Tests that pass 0 to the list instead of this id still see this supplier's
    // invoices: 0 sets no supplier filter.
    int32_t FFournisseur = 0;
};

TEST_F(EcranFacturesRecues, ListeVide)
{
    TxScenario s;
    TxDialogueFacturesRecues* d = nullptr;
    // The window is owned here, while d points to an object living under it: d is valid only as
    // long as f is.
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFacturesRecues(FFournisseur, d));
    EXPECT_EQ(d->FTab->NbLignes(), 0);
    EXPECT_EQ(d->FTab->MessageVide(), u"Aucune facture reçue à pointer.");
    for (const char* action : {"Pointer", "Modifier", "Supprimer", "Voir"}) {
        // Cleared at each turn, so that the equality below proves exactly one message per click
        // and not just that the message was seen once.
        s.Boites.clear();
        Cliquer(f.get(), action);
        EXPECT_EQ(s.Boites, QStringList{QStringLiteral("Choisissez d'abord une facture reçue dans la liste.")}) << action;
    }
    // A double click on the grid is « Pointer… ».
    s.Boites.clear();
    d->FTab->OnDoubleClic(d->FTab);
    EXPECT_EQ(s.Derniere(), u"Choisissez d'abord une facture reçue dans la liste.");
    // FIdPiece holds the supplier invoice made by the matching; 0 means that none was made.
    EXPECT_EQ(d->FIdPiece, 0);
}

// The supplier's code first, the dates, TTC right-aligned, then the origin
// and the note; the two ways in above the grid, the row actions under it.
TEST_F(EcranFacturesRecues, LaListeMontreLeDocumentTelQueLeFournisseurLeDit)
{
    TxFactureRecue p = Papier(QStringLiteral("FA-2026-0412"), "1000.00", "200.00", "1200.00");
    p.DateEcheance = DateHeure::Depuis(2026, 4, 30);
    p.Note = QStringLiteral("Reçue par courrier");
    // Papier has already stored the invoice, so this saving must update the same row. The single
    // line expected in the list further down would show a duplicate.
    R::Enregistrer(p);
    TxDialogueFacturesRecues* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFacturesRecues(0, d));
    EXPECT_EQ(f->windowTitle(), u"Factures reçues à pointer");
    const struct {
        const char* Cle;
        const char* Titre;
        bool Droite;
        const char* Valeur;
    } colonnes[] = {{"FOURNISSEUR", "Fournisseur", false, "FRC"},     {"NOM", "Nom", false, "Pièces du Rhône"},
                    {"REFERENCE", "Référence", false, "FA-2026-0412"}, {"DATE", "Date", false, "20/03/2026"},
                    {"ECHEANCE", "Échéance", false, "30/04/2026"},     {"TTC", "TTC", true, "1 200,00"},
                    {"ORIGINE", "Document", false, "Papier"},          {"NOTE", "Note", false, "Reçue par courrier"}};
    const auto& cols = d->FTab->Colonnes();
    // Both assertions stop the test before the loop, which uses c as an index into the expected
    // table and reads row 0 of the list.
    ASSERT_EQ(cols.size(), int(std::size(colonnes)));
    ASSERT_EQ(d->FLignes.size(), 1);
    for (int c = 0; c < cols.size(); ++c) {
        EXPECT_EQ(cols[c].Cle, QString::fromLatin1(colonnes[c].Cle));
        EXPECT_EQ(cols[c].Titre, QString::fromUtf8(colonnes[c].Titre));
        EXPECT_EQ(cols[c].Droite, colonnes[c].Droite) << colonnes[c].Cle;
        // Formatted amounts may hold a no-break space, narrow or not, between thousands. Both are
        // turned into plain spaces so that the text can match "1 200,00" as typed here.
        EXPECT_EQ(d->LireCellule(0, c).replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' '),
                  QString::fromUtf8(colonnes[c].Valeur))
            << colonnes[c].Cle;
    }
    // Without a due date the cell is blank.
    p.DateEcheance = DateHeure();
    R::Enregistrer(p);
    // The dialog works on the rows it has read, so the change made behind it in the database only
    // shows after a new reading.
    d->Charger();
    EXPECT_EQ(d->LireCellule(0, 4), QString());
    const struct {
        const char* Nom;
        const char* Libelle;
        TxGenreBouton Genre;
    } boutons[] = {{"Papier", "Saisir un document papier…", TxGenreBouton::gbPrimaire},
                   {"Fichier", "Ouvrir un fichier de facture…", TxGenreBouton::gbSecondaire},
                   {"Modifier", "Modifier…", TxGenreBouton::gbSecondaire},
                   {"Supprimer", "Supprimer", TxGenreBouton::gbDanger},
                   {"Voir", "Voir le document", TxGenreBouton::gbSecondaire},
                   {"Fermer", "Fermer", TxGenreBouton::gbSecondaire},
                   {"Pointer", "Pointer…", TxGenreBouton::gbPrimaire}};
    for (const auto& b : boutons) {
        TZov_Bouton* bt = Enfant<TZov_Bouton>(f.get(), b.Nom);
        ASSERT_TRUE(bt);
        EXPECT_EQ(bt->Libelle(), QString::fromUtf8(b.Libelle));
        EXPECT_EQ(bt->Genre(), b.Genre) << b.Nom;
        // Above the grid or under it, never over it.
        const QRect g = d->FTab->geometry();
        // Two rectangles in the coordinates of their parents: the button ends before the grid's
        // top edge or starts after its bottom edge. Being beside the grid at the same height would
        // fail.
        EXPECT_TRUE(bt->geometry().bottom() < g.top() || bt->geometry().top() > g.bottom()) << b.Nom;
    }
    EXPECT_EQ(Enfant<TZov_Bouton>(f.get(), "Fermer")->ModalResult(), int(mrCancel));

    // Deleted by another workstation since the list was read: said, no entry opened.
    TxScenario s;
    // Deleted by SQL and without Charger, so the dialog still holds the row. It is then made
    // current, otherwise the click would stop at the "choose first" message.
    Ecrire(QStringLiteral("DELETE FROM FACTURES_RECUES WHERE ID_FACTURE_RECUE = ?"), {p.Id});
    d->FTab->AllerA(0, 0, true);
    Cliquer(f.get(), "Modifier");
    // The whole list is compared: one message and nothing else. An entry dialog would also have
    // failed the test, since the scenario has no step for it.
    EXPECT_EQ(s.Boites,
              QStringList{QStringLiteral("La lecture de la facture reçue n'a pas abouti : cette facture reçue n'existe plus.")});
}

TEST_F(EcranFacturesRecues, LeDocumentJointSOuvreSousUnNomNettoye)
{
    TxScenario s;
    QStringList ouverts;
    // The hook records the path instead of starting a viewer. It captures a local list by
    // reference, so it has to be removed before the test ends.
    SurOuvrirAvecLeBureau = [&ouverts](const QString& chemin) {
        ouverts << chemin;
        return true;
    };
    const TxFactureRecue papier = Papier(QStringLiteral("FA-1"));
    xVoirDocumentRecu(papier.Id);
    EXPECT_EQ(s.Derniere(), u"Aucun document n'est joint à cette facture reçue.");
    const struct {
        // The stored name comes from outside and must not lead out of the folder: each slash
        // becomes an underscore. With id 7, "../../facture.pdf" is opened as
        // "Zov-7-.._.._facture.pdf".
        const char* Nom;
        const char* Fin;
    } cas[] = {{"../../facture.pdf", "-.._.._facture.pdf"}, {"", "-facture-recue.pdf"}};
    for (const auto& c : cas) {
        Ecrire(QStringLiteral("UPDATE FACTURES_RECUES SET FICHIER = ?, NOM_FICHIER = ? WHERE ID_FACTURE_RECUE = ?"),
               {QByteArray("%PDF-1.4"), QString::fromLatin1(c.Nom), QVariant::fromValue<qlonglong>(papier.Id)});
        // Emptied before each opening, so that a size of 1 means this very call opened one file.
        ouverts.clear();
        xVoirDocumentRecu(papier.Id);
        ASSERT_EQ(ouverts.size(), 1) << s.Derniere().toStdString();
        const QFileInfo f(ouverts[0]);
        EXPECT_EQ(f.fileName(), QStringLiteral("Zov-%1").arg(papier.Id) + QString::fromLatin1(c.Fin));
        EXPECT_FALSE(f.isExecutable());
        // The bytes are read back from the path handed to the desktop, which shows that the file
        // was written from the database before it was opened.
        QFile lu(ouverts[0]);
        ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
        EXPECT_EQ(lu.readAll(), QByteArray("%PDF-1.4"));
    }
    // Read again from the database: the origin's label takes the joined document into account,
    // while the papier object dates from before it.
    EXPECT_EQ(xOrigineFactureRecue(R::Lire(papier.Id)), u"Papier, PDF joint");
    SurOuvrirAvecLeBureau = nullptr;
}

TEST_F(EcranFacturesRecues, SaisiePapier)
{
    if (Tva20() == 0)
        GTEST_SKIP() << "pas de TVA à 20 % active dans ce dossier";
    TxScenario s;
    TxDialogueFacturesRecues* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFacturesRecues(FFournisseur, d));
    // The step only runs during the click on « Papier » further down. It captures the test's
    // locals by reference, and e is valid only while the step runs.
    s.Puis([&](QDialog* e) {
        EXPECT_EQ(e->windowTitle(), u"Facture reçue sur papier");
        EXPECT_EQ(Enfant<TZov_Etiquette>(e, "Fournisseur")->Texte(), u"Fournisseur : FRC - Pièces du Rhône");
        auto* st = e->findChild<TxDialogueSaisie*>();
        Enfant<TZov_Champ>(e, "Reference")->SetTexte(QStringLiteral("FA-77"));
        const int r = Rang20(*st);
        // Inside the lambda ASSERT leaves the step, not the test: the entry then ends with result
        // 0 and the list check after the click fails in turn.
        ASSERT_LT(r, st->FTva.size());
        QString m;
        // A refused cell returns false and explains itself in m. Column 1 is the base before tax
        // and column 2 the VAT.
        EXPECT_FALSE(st->EcrireCellule(r, 1, QStringLiteral("cent"), m));
        EXPECT_EQ(m, u"Un montant est attendu.");
        // Typing the base proposes the VAT, 100 at 20 % giving 20,00, and carries both sums into
        // the totals, so neither total is typed here.
        EXPECT_TRUE(st->EcrireCellule(r, 1, QStringLiteral("100"), m));
        EXPECT_EQ(st->LireCellule(r, 2), u"20,00");
        EXPECT_DOUBLE_EQ(Enfant<TZov_Nombre>(e, "TotalHt")->Valeur(), 100);
        EXPECT_DOUBLE_EQ(Enfant<TZov_Nombre>(e, "TotalTva")->Valeur(), 20);
        const struct {
            const char* Tva;
            double Ttc;
            const char* Refus; // empty: saved
        } cas[] = {{"20", 120.01, "HT + TVA ne font pas le TTC : 100,00 + 20,00 = 120,00, le document dit 120,01."},
                   {"21", 121, "La TVA à 20 % sur 100,00 ne fait pas 21,00."},
                   {"20.05", 120.05, ""}};
        // First 100.00 + 20.00 against 120.01, a cent off, is refused. Then 121.00 adds up, but
        // 21.00 is 1.00 away from 20 % of 100.00. Last, 20.05 is only 0.05 away and adds up to
        // 120.05, so it passes. The accepted case must stay last, since it ends the entry.
        for (const auto& c : cas) {
            EXPECT_TRUE(st->EcrireCellule(r, 2, QString::fromLatin1(c.Tva), m));
            Enfant<TZov_Nombre>(e, "TotalTtc")->SetValeur(c.Ttc);
            s.Boites.clear();
            Cliquer(e, "Enregistrer");
            EXPECT_EQ(s.Derniere(), QString::fromUtf8(c.Refus)) << c.Tva;
            // A refusal leaves the result at 0, so the dialog stays open with what was typed and
            // the next case can go on from there.
            EXPECT_EQ(e->result(), *c.Refus ? 0 : int(mrOk)) << c.Tva;
        }
    });
    Cliquer(f.get(), "Papier");
    // No explicit Charger here: the list must have read itself again after the entry was saved.
    ASSERT_EQ(d->FLignes.size(), 1);
    EXPECT_EQ(d->FLignes[0].Reference, u"FA-77");
    EXPECT_EQ(d->LireCellule(0, 6), u"Papier");
    EXPECT_EQ(d->LireCellule(0, 5), u"120,05");
    // The rows at 0 / 0 are not stored.
    const TxFactureRecue lue = R::Lire(d->FLignes[0].Id);
    ASSERT_EQ(lue.Tva.size(), 1);
    EXPECT_DOUBLE_EQ(lue.Tva[0].Taux, 20);
    EXPECT_DOUBLE_EQ(lue.Tva[0].Montant.VersDouble(), 20.05);

    // A rate no longer active keeps its row, after the active ones.
    TxFactureRecue ancienne = lue;
    // Only the rate is replaced, the amounts stay those stored. The invoice is opened in the
    // dialog but not saved, so the stored one keeps its 20 %.
    ancienne.Tva = {{19.6, lue.TotalHt, lue.TotalTva}};
    TxDialogueSaisie* st = nullptr;
    std::unique_ptr<TxFenetreDialogue> g(CreerDialogueFactureRecue(ancienne, st));
    ASSERT_FALSE(st->FTva.isEmpty());
    EXPECT_DOUBLE_EQ(st->FTva.last().Taux, 19.6);
    EXPECT_EQ(st->LireCellule(int(st->FTva.size()) - 1, 0), u"19,6 %");
    EXPECT_EQ(st->LireCellule(0, 1), QString());

    // Deleted after its confirmation.
    f->findChild<TZov_Tableau*>(QStringLiteral("Recues"))->AllerA(0, 0, true);
    // Queued before the click: without it, a question with several buttons would be answered
    // mrCancel and the invoice would stay.
    s.Repondre(mrYes);
    Cliquer(f.get(), "Supprimer");
    EXPECT_TRUE(s.Derniere().contains(u"Supprimer la facture reçue FA-77 du 20/03/2026, ")) << s.Derniere().toStdString();
    EXPECT_TRUE(d->FLignes.isEmpty());
}

TEST_F(EcranFacturesRecues, FacturePapierFigeeUneFoisFacturee)
{
    TxFactureRecue p = Papier(QStringLiteral("FA-1"));
    // Turned into an electronic invoice directly in the database, which spares building a file. It
    // must be read again afterwards, since p still describes a paper one.
    Ecrire(QStringLiteral("UPDATE FACTURES_RECUES SET ORIGINE = 'FE', FORMAT = 'CII' WHERE ID_FACTURE_RECUE = ?"), {p.Id});
    TxFactureRecue fe = R::Lire(p.Id);
    ASSERT_TRUE(fe.EstFE());
    EXPECT_EQ(xOrigineFactureRecue(fe), u"Facture électronique CII");
    TxScenario s;
    s.Puis([&](QDialog* e) {
        EXPECT_EQ(e->windowTitle(), u"Facture reçue électronique");
        EXPECT_TRUE(Enfant<TZov_Champ>(e, "Reference")->LectureSeule());
        EXPECT_TRUE(Enfant<TZov_Nombre>(e, "TotalTtc")->LectureSeule());
        EXPECT_FALSE(Enfant<TZov_Bouton>(e, "ChoisirFournisseur")->isEnabled());
        EXPECT_FALSE(Enfant<TZov_Bouton>(e, "Joindre")->isEnabled());
        QString m;
        // The VAT grid refuses the cell itself, so the lock doesn't depend only on the fields
        // being shown as read-only.
        EXPECT_FALSE(e->findChild<TxDialogueSaisie*>()->EcrireCellule(0, 1, QStringLiteral("5"), m));
        Enfant<TZov_Champ>(e, "Note")->SetTexte(QStringLiteral("Vu par Paul"));
        Cliquer(e, "Enregistrer");
    });
    // The dialog opens and closes inside this call, with the step queued above; true means that
    // the entry was saved.
    EXPECT_TRUE(xSaisirFactureRecue(fe));
    // Taken from the database and not from fe, to show that the note was stored and that reference
    // and total were left as they were.
    const TxFactureRecue lue = R::Lire(p.Id);
    EXPECT_EQ(lue.Note, u"Vu par Paul");
    EXPECT_EQ(lue.Reference, u"FA-1");
    EXPECT_DOUBLE_EQ(lue.TotalTtc.VersDouble(), 120);
}

TEST_F(EcranFacturesRecues, FichierIlliblePuisTropGros)
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("facture.xml"));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // Not even well-formed XML: "une" and "facture" stand as attributes without values.
    fichier.write("<pas une facture/>");
    // Closed by hand, because the object lives until the end of the test and the dialog must read
    // the bytes now.
    fichier.close();
    TxScenario s;
    TxDialogueFacturesRecues* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFacturesRecues(0, d));
    EXPECT_FALSE(d->LireFichier(chemin));
    EXPECT_TRUE(s.Derniere().startsWith(u"L'import du fichier facture.xml n'a pas abouti : le fichier facture.xml est incomplet "
                                        u"ou abîmé : ce n'est pas une facture électronique lisible"))
        << s.Derniere().toStdString();
    // The ceiling is global, so its value is kept and put back right after the call; later
    // readings in the same process would otherwise be refused too.
    const qint64 avant = PlafondLectureXml;
    // The file holds 18 bytes, so a ceiling of 4 is enough to refuse it without writing a huge
    // one. Told in whole megabytes, 4 bytes become the 0 Mo of the message.
    PlafondLectureXml = 4;
    EXPECT_FALSE(d->LireFichier(chemin));
    PlafondLectureXml = avant;
    EXPECT_EQ(s.Derniere(), u"Ce fichier fait plus de 0 Mo : il n'est pas lu.");
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES")), 0);
}

// A device or a pipe chosen as the invoice or as its joined PDF is refused
// before anything is read; each try runs in a child with its memory capped.
TEST_F(EcranFacturesRecues, FichiersSansFinRefusesParLesDeuxDialogues)
{
    QTemporaryDir dir;
    QString zero, tube;
    // The names end in .xml so that they look like invoices; the refusal has to come from the kind
    // of file.
    ASSERT_TRUE(PoserFichiersSansFin(dir.path(), zero, tube, QStringLiteral(".xml")));
    TxScenario s;
    TxDialogueFacturesRecues* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFacturesRecues(0, d));
    TxDialogueSaisie* st = nullptr;
    // The entry dialog is created beside the list but never shown modally: Joindre is called on it
    // directly.
    std::unique_ptr<TxFenetreDialogue> g(CreerDialogueFactureRecue(R::Nouvelle(FFournisseur), st));
    for (const QString& chemin : {zero, tube}) {
        const std::string refus =
            QFileInfo(chemin).fileName().toStdString() + " n'est pas un fichier ordinaire (périphérique, tube ou dossier) : il n'est pas lu.";
        TxIssueEnfant e = DansUnEnfantBorne([&] {
            // The result is stored before the text is built, because the operands of + have no
            // fixed order and Derniere could otherwise be read before the file was refused.
            const bool lu = d->LireFichier(chemin);
            // The returned string is what the parent checks, so it carries both the outcome and
            // the message recorded inside the child.
            return std::string(lu ? "lu" : "refusé") + " | " + s.Derniere().toStdString();
        });
        // An endless read would not let the child come to its end normally. Fini is therefore
        // checked apart from the text, and the text is shown with the failure.
        EXPECT_TRUE(e.Fini) << chemin.toStdString() << " : " << e.Texte;
        EXPECT_EQ(e.Texte, "refusé | " + refus);
        e = DansUnEnfantBorne([&] {
            st->Joindre(chemin);
            return std::string(st->FF.AvecFichier ? "joint" : "non joint") + " | " + s.Derniere().toStdString();
        });
        EXPECT_TRUE(e.Fini) << chemin.toStdString() << " : " << e.Texte;
        EXPECT_EQ(e.Texte, "non joint | " + refus);
    }
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES")), 0);
}

// An electronic invoice of a seller known by SIREN 732829320, one line at 20 %.
QByteArray FichierCii(const QString& numero, const char* type = "380")
{
    // A full invoice is built in the model and written as CII, so the tests read what the program
    // itself writes. Only the number and the type code vary: 380 is an invoice, 381 a credit note.
    TxFacture f;
    f.Vider();
    f.Numero = numero;
    f.TypeCode = QString::fromLatin1(type);
    f.DateEmission = DateHeure::Depuis(2026, 3, 12);
    f.Vendeur.Nom = QStringLiteral("Pièces Auto Lyon SAS");
    // The seller can be recognised in two ways, by this SIREN or by the VAT number, which ends
    // with the same nine digits. No supplier of the fixture has either until a test sets one.
    f.Vendeur.IdentifiantLegal = {QStringLiteral("732829320"), QStringLiteral("0002")};
    f.Vendeur.NumeroTva = QStringLiteral("FR44732829320");
    f.Vendeur.Adresse.Ligne1 = QStringLiteral("8 avenue Berthelot");
    f.Vendeur.Adresse.CodePostal = QStringLiteral("69007");
    f.Vendeur.Adresse.Ville = QStringLiteral("Lyon");
    f.Vendeur.Adresse.Pays = QStringLiteral("FR");
    f.Acheteur.Nom = QStringLiteral("Garage Martin");
    f.Acheteur.Adresse.Pays = QStringLiteral("FR");
    TxFeLigne l;
    l.Numero = QStringLiteral("1");
    l.ReferenceVendeur = QStringLiteral("FH-100");
    l.Designation = QStringLiteral("Filtre");
    // 4 units at 7.50 make the 30.00 of the line, which is also the VAT base; 20 % of it is the
    // 6.00 below, so 36.00 with tax.
    l.Quantite = 4;
    l.Unite = QStringLiteral("C62");
    l.PrixNet = 7.5;
    l.MontantNet = R::AuCentime(30);
    l.Categorie = QStringLiteral("S");
    l.TauxTva = 20;
    f.Lignes = {l};
    TxFeTva t;
    t.Categorie = QStringLiteral("S");
    t.Taux = 20;
    t.Base = l.MontantNet;
    t.Montant = R::AuCentime(6);
    f.Tva = {t};
    // Computed from the lines and the VAT row, so it has to come after both and before the
    // writing.
    f.CalculerTotaux();
    return EcrireCII(f);
}

TEST_F(EcranFacturesRecues, LeFichierLuSeRefuseSeChoisitEtNeSeGardeQuUneFois)
{
    QTemporaryDir dir;
    const auto ecrire = [&dir](const char* nom, const QByteArray& octets) { return EcrireFichier(dir, nom, octets); };
    TxScenario s;
    TxDialogueFacturesRecues* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFacturesRecues(0, d));
    // A credit note is refused; an unknown seller whose choice is cancelled stores nothing.
    EXPECT_FALSE(d->LireFichier(ecrire("avoir.xml", FichierCii(QStringLiteral("AV-1"), "381"))));
    EXPECT_EQ(s.Derniere(), u"L'import du fichier avoir.xml n'a pas abouti : ce fichier est un avoir : il se saisit en avoir "
                            u"fournisseur, le pointage ne prend que les factures.");
    const QString facture = ecrire("facture.xml", FichierCii(QStringLiteral("FE-1")));
    // Emptied after the credit note's message, so that the two titles expected are those of this
    // reading: first the message, then the chooser.
    s.Titres.clear();
    // The chooser gets the scenario's default answer, mrCancel. Without a supplier the reading
    // fails, and the count further down shows that nothing was stored before the choice.
    EXPECT_FALSE(d->LireFichier(facture));
    ASSERT_EQ(s.Titres.size(), 2);
    EXPECT_EQ(s.Titres[1], u"Fournisseur");
    EXPECT_TRUE(s.Boites.contains(u"Le fournisseur de cette facture n'est pas reconnu par son SIREN ni par son numéro de TVA : "
                                  u"choisissez-le, ou créez sa fiche d'après la facture (« Créer sa fiche… »)."));
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES")), 0);

    // Known by its SIRET: stored once and matched at once (cancelled here:
    // the list stays and shows it), the second reading refused.
    Ecrire(QStringLiteral("UPDATE TIERS SET IDENTIFIANT = '73282932000011' WHERE ID_TIERS = ?"), {FFournisseur});
    QString pointee;
    // The step notes which invoice the matching opened on and leaves the dialog untouched, so its
    // result stays 0, as if cancelled.
    s.Puis([&](QDialog* p) { pointee = p->findChild<TxDialoguePointage*>()->FFacture.Reference; });
    // True although the matching was given up: the return value tells that the invoice was kept,
    // not that it was matched.
    EXPECT_TRUE(d->LireFichier(facture)) << s.Derniere().toStdString();
    EXPECT_EQ(pointee, u"FE-1");
    EXPECT_EQ(f->result(), 0);
    EXPECT_EQ(d->FIdPiece, 0);
    ASSERT_EQ(d->FLignes.size(), 1);
    EXPECT_EQ(d->FLignes[0].Reference, u"FE-1");
    // The invoice just read becomes the current row, so « Pointer… » would act on it without a new
    // choice.
    EXPECT_EQ(d->FTab->LigneCourante(), 0);
    EXPECT_EQ(d->LireCellule(0, 6), u"Facture électronique CII");
    // No step is queued for this second reading: had it reached the matching, the scenario would
    // have reported an unexpected dialog.
    EXPECT_FALSE(d->LireFichier(facture));
    EXPECT_EQ(s.Derniere(), u"L'import du fichier facture.xml n'a pas abouti : la facture FE-1 de ce fournisseur est déjà "
                            u"enregistrée.");
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES")), 1);
}

// An unknown seller: the chooser opens on its name, and « Créer sa fiche… »
// opens the new supplier filled from the file; the invoice is stored under it.
TEST_F(EcranFacturesRecues, UnVendeurInconnuSeChoisitParSonNomOuSaFicheSeCreeDApresLaFacture)
{
    QTemporaryDir dir;
    const QString chemin = EcrireFichier(dir, "FE-3.xml", FichierCii(QStringLiteral("FE-3")));
    QString filtre;
    QMap<QString, QString> champs;
    QStringList fenetres;
    // A hook of its own instead of a TxScenario, because the chooser and the new supplier's form
    // must be looked at while they are open. It captures locals by reference and is removed right
    // after the reading.
    SurMontrerModal = [&](QDialog* d) {
        fenetres << d->windowTitle();
        // The chooser is recognised by its filter field. Answering mrYes is what leads on to the
        // new supplier's form.
        if (auto* c = d->findChild<TZov_Champ*>(QStringLiteral("Filtre"))) {
            filtre = c->Texte();
            EXPECT_NE(d->findChild<TZov_Bouton*>(QStringLiteral("Libre")), nullptr);
            return int(mrYes);
        }
        // The matching dialog has a Creer button too, but it also has a grid; asking for no grid
        // keeps it out of this branch.
        if (d->findChild<TZov_Bouton*>(QStringLiteral("Creer")) && !d->findChild<TZov_Tableau*>()) {
            for (const char* nom : {"Nom", "Identifiant", "NumeroTva", "CodePostal", "Ville"})
                if (auto* c = d->findChild<TZov_Champ*>(QString::fromLatin1(nom)))
                    champs[QString::fromLatin1(nom)] = c->Texte();
            if (auto* m = d->findChild<TZov_Memo*>(QStringLiteral("Adresse")))
                champs[QStringLiteral("Adresse")] = m->Texte();
            // Accepting the form creates the supplier with the values it was opened with, since
            // nothing is typed into it.
            return int(mrOk);
        }
        return int(mrCancel); // the message, then the matching
    };
    TxDialogueFacturesRecues* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFacturesRecues(0, d));
    EXPECT_TRUE(d->LireFichier(chemin));
    SurMontrerModal = nullptr;
    EXPECT_EQ(filtre, u"Pièces Auto Lyon SAS");
    EXPECT_TRUE(fenetres.contains(u"Nouveau fournisseur")) << qPrintable(fenetres.join(u'|'));
    EXPECT_EQ(champs.value(QStringLiteral("Nom")), u"Pièces Auto Lyon SAS");
    EXPECT_EQ(champs.value(QStringLiteral("Identifiant")), u"732829320");
    EXPECT_EQ(champs.value(QStringLiteral("NumeroTva")), u"FR44732829320");
    EXPECT_EQ(champs.value(QStringLiteral("Adresse")), u"8 avenue Berthelot");
    EXPECT_EQ(champs.value(QStringLiteral("CodePostal")), u"69007");
    EXPECT_EQ(champs.value(QStringLiteral("Ville")), u"Lyon");
    const qint64 tiers = Entier(QStringLiteral("SELECT ID_TIERS FROM FACTURES_RECUES WHERE REFERENCE = 'FE-3'"));
    // The invoice must hang from the new record and not from the fixture's supplier, which was
    // there but didn't match.
    EXPECT_NE(tiers, FFournisseur);
    // The join on TIERS_FOURNISSEUR matters: a third party created without its supplier row would
    // give no line, and the comparison would fail.
    EXPECT_EQ(Texte(QStringLiteral("SELECT TRIM(T.IDENTIFIANT) || '|' || TRIM(T.NUMERO_TVA) || '|' || TRIM(A.NOM) || '|' || "
                                   "TRIM(A.CODE_POSTAL) || '|' || TRIM(A.VILLE) FROM TIERS T JOIN TIERS_FOURNISSEUR F ON "
                                   "F.ID_TIERS = T.ID_TIERS JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS WHERE T.ID_TIERS = ")
                    + QString::number(tiers)),
              u"732829320|FR44732829320|Pièces Auto Lyon SAS|69007|Lyon");
}

// Read through « Ouvrir un fichier de facture… »: twelve items left out of
// the file, only the first eight told; the matching opened at once makes
// the supplier invoice, and the list closes with it.
TEST_F(EcranFacturesRecues, LeFichierLuDitHuitManquesEtSePointeAussitot)
{
    // Recognised by its SIRET, the seller needs no chooser, so the reading goes straight to its
    // message and then to the matching.
    Ecrire(QStringLiteral("UPDATE TIERS SET IDENTIFIANT = '73282932000011' WHERE ID_TIERS = ?"), {FFournisseur});
    QByteArray octets = FichierCii(QStringLiteral("FE-12"));
    // The plain file may already have items that are not taken over. They are counted first and
    // only the difference is added: with 2 of them, the loop would write Inconnu3 to Inconnu12.
    const qsizetype deja = R::DepuisFichier(octets, QString()).Manques.size();
    ASSERT_LT(deja, 12);
    QByteArray inconnus;
    for (qsizetype i = deja; i < 12; ++i)
        inconnus += QStringLiteral("<ram:Inconnu%1>valeur %1</ram:Inconnu%1>").arg(i + 1).toUtf8();
    const QByteArray ouvert("<rsm:ExchangedDocument>");
    // If the tag were written otherwise, replace would change nothing without a word; this stops
    // the test with the real cause.
    ASSERT_TRUE(octets.contains(ouvert));
    octets.replace(ouvert, ouvert + inconnus);
    // Read again to get the exact wording and order of the twelve items, from which the expected
    // message is then built.
    const QStringList manques = R::DepuisFichier(octets, QString()).Manques;
    ASSERT_EQ(manques.size(), 12);

    QTemporaryDir dir;
    const QString chemin = EcrireFichier(dir, "FE-12.xml", octets);
    QString titre, filtres;
    // Stands for the file chooser: the path goes out through choisi, and true means that the user
    // accepted.
    SurDemanderFichierOuvrir = [&](QWidget*, const QString& t, const QString& f, QString& choisi) {
        titre = t;
        filtres = f;
        choisi = chemin;
        return true;
    };
    TxScenario s;
    s.Puis([&](QDialog* p) {
        auto* pt = p->findChild<TxDialoguePointage*>();
        ASSERT_TRUE(pt);
        EXPECT_EQ(pt->FFacture.Reference, u"FE-12");
        // The upper grid of document lines exists for an electronic invoice; on a paper one the
        // pointer is null.
        EXPECT_NE(pt->FTabDoc, nullptr);
        // The fixture has no reception note to explain the 30.00, so a text row takes the missing
        // amount. With no gap left, the creation needs no reason.
        if (!pt->SansEcart())
            pt->AjouterTexte();
        Cliquer(p, "Creer");
    });
    TxDialogueFacturesRecues* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFacturesRecues(0, d));
    // The whole chain runs inside this click: file chooser, message about the items left out,
    // matching, creation, then the closing of the list.
    Cliquer(f.get(), "Fichier");
    SurDemanderFichierOuvrir = nullptr;
    EXPECT_EQ(titre, u"Le fichier de la facture électronique");
    EXPECT_EQ(filtres, u"Factures électroniques (*.xml;*.pdf)|*.xml;*.pdf|Tous les fichiers|*.*");

    QString attendu = QStringLiteral("Lue et gardée telle quelle. Ce que le logiciel n'a pas repris du fichier (l'original le garde) :");
    for (int i = 0; i < 8; ++i)
        attendu += QStringLiteral("\n- ") + manques[i];
    // An exact match against one recorded box, so a ninth item in that message would make it fail.
    EXPECT_TRUE(s.Boites.contains(attendu)) << s.Boites.join(u'/').toStdString();
    // Looked for in all the boxes joined together, so the last four items must not turn up in
    // another message either.
    for (int i = 8; i < 12; ++i)
        EXPECT_FALSE(s.Boites.join(u'/').contains(manques[i])) << i;
    ASSERT_GT(d->FIdPiece, 0) << s.Derniere().toStdString();
    // The list closes with mrOk and the id in FIdPiece, unlike a cancelled matching, which leaves
    // the result and the id at 0.
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(Texte(QStringLiteral("SELECT TYPE_PIECE FROM PIECES_ACHAT WHERE ID_PIECE = ?"), {d->FIdPiece}), u"FACFOU");
    EXPECT_TRUE(R::AFacturer(0).isEmpty());
}

TEST_F(EcranFacturesRecues, PointageEtFactureCreee)
{
    if (Tva20() == 0)
        GTEST_SKIP() << "pas de TVA à 20 % active dans ce dossier";
    // The note is worth 3 × 20.00 = 60.00 while the paper invoice says 40.00, so only 2 of the 3
    // units must be taken to make them agree.
    const TxPieceVente bon = Bon(Article(), 3, 2);
    const TxFactureRecue p = Papier(QStringLiteral("FA-9"), "40.00", "8.00", "48.00");

    TxScenario s;
    QStringList diffuses;
    // Records the keys announced to the rest of the program. It holds a reference to diffuses,
    // hence its removal straight after the creation.
    SurDonneesChangees = [&](const QString& cle) { diffuses << cle; };
    TxDialoguePointage* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialoguePointage(R::Lire(p.Id), d));
    EXPECT_EQ(f->findChild<TZov_Tableau*>(QStringLiteral("Document")), nullptr);
    EXPECT_EQ(f->findChild<TZov_Tableau*>(QStringLiteral("Pointage"))->height(), 548);
    ASSERT_EQ(d->FLignes.size(), 1);
    EXPECT_EQ(d->LireCellule(0, 1), QStringLiteral("Bon ") + bon.Numero + QStringLiteral(" du 02/03/2026"));
    QString m;
    // Ticking the row takes everything still to be invoiced on it, here 3 units.
    EXPECT_TRUE(d->EcrireCellule(0, 0, QStringLiteral("1"), m));
    EXPECT_DOUBLE_EQ(d->FLignes[0].Prise, 3);
    // Only the tick, the quantity and the price are typed on a receipt row.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(d->CelluleFigee(0, c), c != 0 && c != 5 && c != 6) << c;
    const struct {
        const char* Saisie;
        const char* Message;
        double Prise;
    } cas[] = {{"4", "Il en reste 3 à facturer sur cette ligne.", 3}, {"deux", "Une quantité est attendue.", 3}, {"2", "", 2}};
    // A refused entry leaves the quantity already taken: "4" is above the 3 that remain and "deux"
    // is no number, so both keep 3. The last case brings it down to 2, which the checks below
    // need.
    for (const auto& c : cas) {
        m.clear();
        EXPECT_EQ(d->EcrireCellule(0, 5, QString::fromLatin1(c.Saisie), m), *c.Message == 0) << c.Saisie;
        EXPECT_EQ(m, QString::fromUtf8(c.Message));
        EXPECT_DOUBLE_EQ(d->FLignes[0].Prise, c.Prise) << c.Saisie;
    }
    // 2 × 20.00 = 40.00, the document's amount before tax. VAT and total are taken from the
    // document and not computed again from the rows.
    EXPECT_TRUE(d->SansEcart());
    EXPECT_EQ(d->FEtiEcart->Texte(),
              u"Pointé 40,00 HT - le document 40,00 HT : aucun écart. La TVA (8,00) et le TTC (48,00) sont ceux du document.");
    // No answer is queued: with a gap, the question about the reason would have been cancelled and
    // no invoice created.
    d->Creer();
    SurDonneesChangees = nullptr;
    ASSERT_GT(d->FIdPiece, 0) << s.Derniere().toStdString();
    EXPECT_EQ(f->result(), int(mrOk));
    EXPECT_EQ(Texte(QStringLiteral("SELECT TYPE_PIECE FROM PIECES_ACHAT WHERE ID_PIECE = ?"), {d->FIdPiece}), u"FACFOU");
    // Order counts in this comparison: the invoices are announced first, then the reception notes
    // and the orders.
    EXPECT_EQ(diffuses, (QStringList{QStringLiteral("ACHATS.FACTURES"), QStringLiteral("ACHATS.BR"), QStringLiteral("ACHATS.COMMANDES")}));
    // Once matched, the received invoice is no longer waiting to be invoiced and leaves the list.
    EXPECT_TRUE(R::AFacturer(FFournisseur).isEmpty());
}

// An electronic line of 5 units of an article received 2 and 1: both taken,
// the 2 left become a direct row, and the document line is "pointée".
TEST_F(EcranFacturesRecues, LaLigneDuDocumentPrendLesBonsPuisUneLigneDirecte)
{
    if (Tva20() == 0)
        GTEST_SKIP() << "pas de TVA à 20 % active dans ce dossier";
    const int32_t article = Article();
    const TxPieceVente deux = Bon(article, 2, 2), un = Bon(article, 1, 4);
    // Built in memory and given to the dialog without being saved, since the test stops before any
    // creation.
    TxFactureRecue fe = R::Nouvelle(FFournisseur);
    fe.Origine = QStringLiteral("FE");
    fe.Format = QStringLiteral("CII");
    fe.Reference = QStringLiteral("FE-5");
    Monnaie::Lire(QStringLiteral("100.00"), fe.TotalHt);
    Monnaie::Lire(QStringLiteral("20.00"), fe.TotalTva);
    Monnaie::Lire(QStringLiteral("120.00"), fe.TotalTtc);
    // 5 × 20.00 = 100.00, the document's total before tax. The reference is the code given by
    // Article, and the direct row below must end up with that article's id.
    fe.Lignes = {TxLigneDocument{.Ordre = 1,
                                 .Numero = QStringLiteral("1"),
                                 .Reference = QStringLiteral("PTFILTRE"),
                                 .Designation = QStringLiteral("Filtre"),
                                 .Quantite = 5,
                                 .Unite = QStringLiteral("C62"),
                                 .PrixNet = 20,
                                 .MontantHt = R::AuCentime(100),
                                 .TauxTva = 20}};
    TxScenario s;
    TxDialoguePointage* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialoguePointage(fe, d));
    ASSERT_NE(d->FTabDoc, nullptr);
    // Two notes and one direct row: 2 + 1 + 2 units cover the 5 of the document line. They come in
    // the order of the notes' dates, with the direct row last.
    ASSERT_EQ(d->FLignes.size(), 3);
    const struct {
        const char* Origine;
        const char* Quantite;
    } attendu[] = {{"Bon %1 du 02/03/2026", "2"}, {"Bon %1 du 04/03/2026", "1"}, {"Reçue avec la facture", "2"}};
    const QString numeros[] = {deux.Numero, un.Numero, QString()};
    for (int r = 0; r < 3; ++r) {
        QString origine = QString::fromUtf8(attendu[r].Origine);
        // The number is only put in where the text has a place for it; the direct row comes from
        // no note.
        if (origine.contains(u'%'))
            origine = origine.arg(numeros[r]);
        EXPECT_EQ(d->LireCellule(r, 0), u"1") << r;
        EXPECT_EQ(d->LireCellule(r, 1), origine) << r;
        EXPECT_EQ(d->LireCellule(r, 5), QString::fromLatin1(attendu[r].Quantite)) << r;
    }
    EXPECT_EQ(d->FLignes[2].Source, u"DIRECTE");
    EXPECT_EQ(d->FLignes[2].IdArticle, article);
    EXPECT_EQ(d->LireCelluleDocument(0, 7), u"pointée");
    EXPECT_TRUE(d->SansEcart());
    // Unticking the direct row leaves the document line to explain.
    QString m;
    // The direct row carried 2 × 20.00, so only 60.00 of the line's 100.00 stays explained.
    EXPECT_TRUE(d->EcrireCellule(2, 0, QString(), m));
    EXPECT_EQ(d->LireCelluleDocument(0, 7), u"à expliquer");
}

TEST_F(EcranFacturesRecues, EcartSansMotifGardeLeDialogue)
{
    // This supplier has no reception note, so the grid starts empty and the gap is the whole
    // 100.00.
    const TxFactureRecue p = Papier(QStringLiteral("FA-10"));
    TxScenario s;
    TxDialoguePointage* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialoguePointage(R::Lire(p.Id), d));
    EXPECT_EQ(d->FTab->height(), 548);
    EXPECT_EQ(d->FTabDoc, nullptr);
    EXPECT_EQ(d->FTab->MessageVide(), u"Rien à pointer chez ce fournisseur : ajoutez ce qui est arrivé avec la facture.");
    EXPECT_EQ(d->FEtiEcart->Texte(), u"Pointé 0,00 HT - le document 100,00 HT : écart de 100,00. Pointez ce qui manque, ou acceptez "
                                     u"l'écart avec son motif à la création.");
    // With no article chooser connected, the action must say so and come back, without calling an
    // empty function.
    SurChoisirArticle = nullptr;
    d->AjouterArticle();
    EXPECT_EQ(s.Derniere(), u"Action « Choisir un article » à brancher.");
    // The reason cancelled, then left blank: nothing created, the dialog stays.
    s.Repondre(mrCancel);
    d->Creer();
    s.Repondre(mrOk);
    d->Creer();
    // Neither try may leave a trace: no supplier invoice, a dialog still open, and the received
    // invoice still waiting.
    EXPECT_EQ(d->FIdPiece, 0);
    EXPECT_EQ(f->result(), 0);
    EXPECT_EQ(R::AFacturer(FFournisseur).size(), 1);

    // A text row takes what is missing, at the document's main rate; a second one, nothing.
    d->AjouterTexte();
    ASSERT_EQ(d->FLignes.size(), 1);
    EXPECT_EQ(d->FLignes[0].Libelle, u"Ligne du document");
    EXPECT_EQ(d->LireCellule(0, 1), u"Reçue avec la facture");
    EXPECT_EQ(d->LireCellule(0, 6), u"100,00");
    EXPECT_DOUBLE_EQ(d->FLignes[0].TauxTva, 20);
    // On a row typed by hand this column is open, whereas it is frozen on a row that comes from a
    // reception note.
    EXPECT_FALSE(d->CelluleFigee(0, 3));
    EXPECT_TRUE(d->SansEcart());
    QString m;
    // The comma is read as the decimal mark. The rows now make 100.50 against 100.00, so nothing
    // is missing any more and the next text row starts at 0 instead of a negative price.
    EXPECT_TRUE(d->EcrireCellule(0, 6, QStringLiteral("100,5"), m));
    d->AjouterTexte();
    ASSERT_EQ(d->FLignes.size(), 2);
    EXPECT_TRUE(d->FLignes[1].Prix.EstNul());
    EXPECT_FALSE(d->EcrireCellule(1, 6, QStringLiteral("beaucoup"), m));
    EXPECT_EQ(m, u"Un prix est attendu.");
}

TEST_F(EcranFacturesRecues, CrochetDesFacturesFournisseurs)
{
    InstallerEcransBanque();
    // Checked before the VAT test, so that the connection of the hook is verified even where the
    // rest is skipped.
    ASSERT_TRUE(bool(SurChoisirFactureRecue));
    if (Tva20() == 0)
        GTEST_SKIP() << "pas de TVA à 20 % active dans ce dossier";
    // A paper invoice entered, then « Fermer »: nothing to open, the invoice kept.
    TxScenario s;
    // This step is still running when its click opens the entry, which takes the second step from
    // the queue. The list is then closed by setting its result, as « Fermer » would.
    s.Puis([&](QDialog* l) {
        EXPECT_EQ(l->windowTitle(), u"Factures reçues à pointer");
        Cliquer(l, "Papier");
        EXPECT_EQ(l->findChild<TxDialogueFacturesRecues*>()->FLignes.size(), 1);
        l->setResult(mrCancel);
    });
    s.Puis([&](QDialog* e) {
        auto* st = e->findChild<TxDialogueSaisie*>();
        Enfant<TZov_Champ>(e, "Reference")->SetTexte(QStringLiteral("FA-31"));
        const int r = Rang20(*st);
        ASSERT_LT(r, st->FTva.size());
        QString m;
        EXPECT_TRUE(st->EcrireCellule(r, 1, QStringLiteral("100"), m));
        // Only the total is typed: the base of 100 has already proposed 20.00 of VAT, and 100.00 +
        // 20.00 agrees with 120.
        Enfant<TZov_Nombre>(e, "TotalTtc")->SetValeur(120);
        Cliquer(e, "Enregistrer");
    });
    // The hook returns the id of the supplier invoice to open; 0 tells the caller that there is
    // none, even though a received invoice was stored meanwhile.
    EXPECT_EQ(SurChoisirFactureRecue(FFournisseur), 0);
    EXPECT_EQ(R::AFacturer(FFournisseur).size(), 1) << s.Derniere().toStdString();
}

} // namespace
