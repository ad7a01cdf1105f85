// Every way out of a window whose save lost its answer, for every kind of
// save that writes its key, in the main window against the test server:
// the program reaches it through a relay that drops the answer once the
// commit has reached the server, then refuses every new link (the server is
// away). The way out asks one question, Enter waiting, that never speaks of
// losing what is typed; closed anyway, the save is said by its number in the
// main window's strip once the server answers (at the next session when the
// session ended), with « Ouvrir »; the rows counted by SQL show it saved
// once. A table: kind × way out.
#include "core/EnregistrementIncertain.h"
#include "core/Langue.h"
#include "core/Reconnexion.h"
#include "core/Session.h"
#include "core/SuiviEnregistrements.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Inventaires.h"
#include "data/catalogue/Stocks.h"
#include "data/lists/LectureFond.h"
#include "data/payments/Financier.h"
#include "data/payments/Remises.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "data/payments/Reglements.h"
#include "data/vehicles/VO.h"
#include "screens/18-third-parties/Installation.h"
#include "screens/19-vehicles/FicheVO.h"
#include "screens/19-vehicles/Installation.h"
#include "screens/19-vehicles/ParcVO.h"
#include "screens/21-stock/FicheFabrication.h"
#include "screens/21-stock/FicheInventaire.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/21-stock/Installation.h"
#include "screens/23-payments/Installation.h"
#include "screens/23-payments/Paiements.h"
#include "screens/23-payments/RemisesCheques.h"
#include "screens/24-banking/FacturesRecues.h"
#include "screens/24-banking/Installation.h"
#include "screens/24-banking/LotsBancaires.h"
#include "screens/24-banking/TransfertComptable.h"
#include "screens/24-banking/data/FacturesRecues.h"
#include "screens/24-banking/data/TransfertCompta.h"
#include "tests/data/vehicles/ParcDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/ReponsePerdue.h"
#include "tests/support/Sql.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "tests/ui/editor/SortiesDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/forms/FicheTiers.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/shell/Fiche.h"
#include "ui/shell/Onglets.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

using namespace zov;
using namespace zov::test;

namespace {

// The form decides how a case reaches its window. fFiche and fVue are found again through FVue,
// fDialogue is built by the case and held in FDialogue, and fBoucle is run by the screen's own
// call, so its dialog is seen only from inside the modal hook. SortieApplicable, Sortir and the
// main test all branch on it.
enum class TxFormeSortie { fFiche, fVue, fDialogue, fBoucle };

// The order counts. DeSession takes everything from sDeconnexion on as an end of session, and the
// values index NomsSorties and travel as plain ints in the test parameters. A new way out goes on
// its own side of sDeconnexion, with its name at the same position in the table below.
enum class TxSortie {
    sFermer,
    sEchap,
    sCaseFermeture,
    sOnglet,
    sDeconnexion,
    sChangerDossier,
    sQuitter,
    sFermerPrincipale,
    sFinSession
};

// Indexed by TxSortie, so position 3, "Onglet", is sOnglet. The size of this table also bounds the
// loop in CasSorties: an enumerator added without a name here would get no case at all, and
// nothing would say so.
const char* const NomsSorties[] = {"Fermer",  "Echap",          "CaseFermeture",     "Onglet",    "Deconnexion",
                                   "Changer", "Quitter",        "FermerPrincipale",  "FinSession"};

// Relies on the order of the enumerators: sOnglet (3) closes one window and gives false,
// sDeconnexion (4) and what follows give true.
bool DeSession(TxSortie s) { return s >= TxSortie::sDeconnexion; }

// Declared ahead because the functions of the table take the fixture by reference, while the
// fixture is defined further down.
class SortiesEnAttente;

// One kind: its data, its window opened (a form or a view through the main
// window, a dialog built), its save pressed, the rows it makes, and the
// line said of it once found landed (read from its row).
struct TxGenreSortie {
    // More than a label: it goes into the failure trace and, stripped to ASCII letters and digits,
    // into the test's name. SortieDeBoucle also compares it with "entree au parc VO/VN" and
    // "reglement", so renaming either changes how that loop's dialog is answered.
    const char* Nom;
    TxFormeSortie Forme;
    // Runs while the server still answers, so it may write whatever data the kind needs. An ASSERT
    // inside leaves this function only; the tests look at HasFatalFailure right after the call to
    // stop there.
    std::function<void(SortiesEnAttente&)> Ouvrir;
    // Called once the relay is set to lose the commit's answer. For a form, a view or a dialog it
    // returns with the save left waiting; for a loop it returns only when the loop has ended, way
    // out included.
    std::function<void(SortiesEnAttente&)> Presser;
    // Reads through the program's own connection, so it is called before the cut and again after
    // the return, never in between. The tests compare the two results, so rows that were there
    // beforehand do no harm.
    std::function<int()> Compter;
    // Called after the return, since most kinds read the number from the saved row. The result is
    // compared with the whole text of the strip, not with a part of it.
    std::function<QString()> Ligne;
    // The rows it adds (a deletion takes one).
    int Ecart = 1;
};

// The line a kind is said by, when it is known before its save (what a
// deletion takes away): set by its Ouvrir.
QString LigneConnue;

// Holds what the three server fixtures share without being a googletest class itself; each fixture
// inherits it beside ::testing::Test or TestWithParam. The members are public, the base's by the
// using lines, because the lambdas of GenresSortie stand outside the class and work on them
// directly.
class SortiesEnAttente : public DossierEditeur {
public:
    using DossierEditeur::FClient;
    using DossierEditeur::FFournisseur;
    using DossierEditeur::FMessages;
    using DossierEditeur::FReponses;
    // Made before the database is prepared and released last in Arreter, because the program's
    // connection runs through it for the whole case.
    std::unique_ptr<TxRelaisServeur> FRelais;
    std::unique_ptr<TxEnvironnementShell> FEnv;
    // Must go before FEnv: Arreter resets them in that order, and the order of declaration gives
    // the same if the members are simply destroyed.
    std::unique_ptr<TfrmShell> FShell;
    QTemporaryDir FEcritures;
    // A QPointer, so it turns null when the view is deleted. The tests read that as proof that the
    // window closed, which works only after the deferred deletions have been carried out, as
    // Sortir does at its end.
    QPointer<TxVue> FVue;
    // Owned here for the fDialogue kinds and null for the others. FRemise, FPointage and FAttente
    // point into it without owning anything, so they must not be used once it is reset.
    std::unique_ptr<TxFenetreDialogue> FDialogue;
    TxDialogueRemise* FRemise = nullptr;
    TxDialoguePointage* FPointage = nullptr;
    // Set by the fDialogue kinds alone. It stays null for forms, views and loops, and the check on
    // Active() in the main test then passes without looking at anything.
    TxAttenteEnregistrement* FAttente = nullptr;
    int32_t FStocke = 0;
    int32_t FDepot = 0;
    int32_t FBanque = 0;
    // The way out of the case; the answer the way-out questions get (the
    // first « Attendre », then the other choice).
    TxSortie FSortie = TxSortie::sFermer;
    // The label of the button to press, not a result code. Sortir sets it before each attempt; if
    // the question has no button of that label, Boite returns mrNone.
    QString FChoixSortie;
    // Kept apart from FMessages so that the questions can be counted alone. It is not cleared
    // between the two attempts of a case: 1 after « Attendre », 2 after the choice to close.
    QStringList FQuestions;
    // Starts true and is only ever combined with AND, so a single question whose Enter does
    // something else leaves it false for the rest of the case.
    bool FEntreeAttend = true;
    // Counts the showings of the loop's titled dialog. SortieDeBoucle saves at 1 and leaves at 2;
    // the test then expects exactly 2, since a third would mean that the loop went on after the
    // way out.
    int FAppels = 0;
    // A loop's dialog: done on its second showing.
    std::function<int(QDialog*)> FBoucle;

    // Builds the case from the bottom up: relay, database, screens, session, data, then the main
    // window. The relay comes first so that the connection opened by the preparation already
    // passes through it.
    void Demarrer(TxSortie sortie)
    {
        FSortie = sortie;
        FRelais = std::make_unique<TxRelaisServeur>();
        ASSERT_TRUE(FRelais->Pret());
        Preparer(ModeBase::Serveur);
        LectureFondActive = false;
        // The follow-up of saves outlives a single case, being reached through static calls. It is
        // emptied here and again in Arreter, since the tests count the journal's lines and expect
        // one for one save.
        TxSuiviEnregistrements::Oublier();
        InstallerEcransStock();
        InstallerEcransVehicules();
        InstallerEcransPaiements();
        InstallerEcransBanque();
        SessionAvec(true, {});
        TxPreferences::Ecrire(QStringLiteral("STOCK.APRES_VALIDATION"), QStringLiteral("RESTER"));
        TxPreferences::Ecrire(QStringLiteral("STOCK.MEMORISER_PA"), QStringLiteral("NON"));
        FDepot = TxDepots::Principal();
        FStocke = HuileEnStock(FDepot, 20, DateHeure::Maintenant());
        FBanque = BanqueDuGarage();
        // Fixed screen and work areas, so that where windows are placed does not depend on the
        // machine that runs the test.
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        FEnv = std::make_unique<TxEnvironnementShell>();
        // Modal dialogs go to Boite, which answers them at once; nothing waits for a person, and
        // what each box said is noted.
        SurMontrerModal = [this](QDialog* d) { return Boite(d); };
        // The next login, once the server is back.
        SurConnexion = [this](const QString&) {
            (*FRelais)->Refuser(false);
            // The relay must accept links again before this, or the new attempt would be refused
            // like the earlier ones. The session is set up only after the connection is back, then
            // true lets the main window go on as after an ordinary login.
            TxReconnexion::Relancer();
            EXPECT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
            SessionAvec(true, {});
            return true;
        };
        NouveauShell();
        // Only the sOnglet cases want the forms in tabs; for the others they open in windows of
        // their own. Prendre looks in both places, so the kinds need not know which one applies.
        FShell->SetFichesEnOnglet(sortie == TxSortie::sOnglet);
    }
    // Takes down in the reverse order of Demarrer. The server is brought back first, because
    // closing the windows and finishing the dossier may need the connection. The relay goes last,
    // after Finir, as the connection passes through it.
    void Arreter()
    {
        // Cleared before anything else: a hook that never fired may still hold the fixture's
        // address, and a commit made during the teardown would call it.
        SurAvantValidation = nullptr;
        // googletest runs TearDown even when SetUp skipped the case. Without a server Demarrer was
        // never called, there is no relay, and nothing below has anything to undo.
        if (!FRelais)
            return;
        (*FRelais)->Refuser(false);
        TxReconnexion::Relancer();
        Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20);
        FDialogue.reset();
        TxFenetreFiche::ToutFermer();
        FShell.reset();
        // Objects released with deleteLater go only when their event is delivered, and no event
        // loop runs between cases. They are flushed here while FEnv, which they may still use,
        // exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEnv.reset();
        RetirerEcransTiers(); // the customer case installs the real screens
        SurConnexion = nullptr;
        SurChoisirArticle = nullptr;
        SurDemanderFichierExport = nullptr;
        DefinirHorlogeTransfert({});
        TxSuiviEnregistrements::Oublier();
        Finir();
        FRelais.reset();
    }
    // Apart from Demarrer because the main test calls it a second time, to stand for the next
    // start of the program after a session that ended.
    void NouveauShell()
    {
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    // A box with a single label gives that label unchanged, which is why FMessages.contains can
    // look for an exact sentence. Several labels are joined with « | » and then need a search
    // inside the text.
    static QString Textes(QDialog* d)
    {
        QStringList t;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            t << e->Texte();
        return t.join(u'|');
    }
    // Every box: noted; the way-out questions answered by FChoixSortie,
    // Enter's button checked; the others by FReponses, else their Enter.
    int Boite(QDialog* d)
    {
        // A loop's handler sees the dialog first, except for message boxes, told by the name
        // "Boite" or by a TxPastilleDialogue inside. If it returns mrNone the dialog is treated
        // below like any other box.
        if (FBoucle && d->objectName() != QLatin1String("Boite") && d->findChildren<TxPastilleDialogue*>().isEmpty())
            if (const int r = FBoucle(d); r != mrNone)
                return r;
        const QString t = Textes(d);
        FMessages << t;
        auto* fd = qobject_cast<TxFenetreDialogue*>(d);
        const QList<TZov_Bouton*> boutons = d->findChildren<TZov_Bouton*>();
        // Gives the result of the first button with that label, or mrNone when there is none, so
        // the same call serves to ask whether a button exists and to press it.
        const auto resultat = [&](const QString& libelle) {
            for (TZov_Bouton* b : boutons)
                if (b->Libelle() == libelle)
                    return b->ModalResult();
            return int(mrNone);
        };
        // A way-out question is known by its « Attendre » button, not by its text. It is caught
        // before FReponses is read, so answers meant for other boxes are neither used up nor able
        // to close the window.
        if (resultat(Traduire("Attendre")) != mrNone) {
            FQuestions << t;
            // The dialog's Tag stands for the result that Enter gives, as in the fallback below;
            // it must equal the result of « Attendre ». A dialog that is not a TxFenetreDialogue
            // counts as a failure.
            FEntreeAttend = FEntreeAttend && fd && fd->Tag() == resultat(Traduire("Attendre"));
            return resultat(FChoixSortie);
        }
        // Answers are used in order, and one whose label the box does not have is dropped. With «
        // Oui » then « Non », a box offering only « Non » uses up both, while a box offering both
        // takes « Oui » and leaves « Non » for the next.
        while (!FReponses.isEmpty()) {
            const int r = resultat(FReponses.takeFirst());
            if (r != mrNone)
                return r;
        }
        // No prepared answer fits: take what Enter would give, else the only button, else cancel,
        // so that an unexpected box cannot block the case.
        if (fd && fd->Tag() != 0)
            return fd->Tag();
        return boutons.size() == 1 ? boutons[0]->ModalResult() : int(mrCancel);
    }
    TxVueFiche* Fiche() const { return qobject_cast<TxVueFiche*>(FVue.data()); }
    // A form or a view the main window opened last.
    void Prendre(const QString& cle)
    {
        // Emptied first, so that a view left from an earlier opening cannot pass for the new one
        // if nothing is found.
        FVue = nullptr;
        // Three places, in order: the last form window, whatever its key, then the screen window
        // with this key, then the tabs. The first match wins, so a form window still open would
        // hide a screen opened after it.
        const QVector<TxFenetreFiche*> fenetres = TxFenetreFiche::Toutes();
        if (!fenetres.isEmpty())
            FVue = fenetres.back()->Fiche();
        else if (TxFenetreEcran* f = TxFenetreEcran::Trouver(cle))
            FVue = f->Vue();
        // From the last tab back to the first, stopping at the first match: if two tabs have the
        // same key, the more recent position is taken.
        for (int i = FShell->onglets->Nombre() - 1; i >= 0 && !FVue; --i)
            if (auto* v = qobject_cast<TxVue*>(FShell->onglets->Onglet(i)->Vue.data()); v && v->Cle() == cle)
                FVue = v;
        ASSERT_TRUE(FVue) << cle.toStdString();
    }
    // The events are processed before the search, so that what the opening has posted is done when
    // Prendre looks for the window.
    void OuvrirFiche(const QString& vue, const QString& cle, const QString& droit = {})
    {
        FShell->OuvrirFiche(vue, cle, droit);
        QCoreApplication::processEvents();
        Prendre(vue);
    }
    double Physique() const
    {
        return Connexion().ScalaireReel(
            QStringLiteral("SELECT COALESCE(SUM(STOCK_PHYSIQUE), 0) FROM STOCK WHERE ID_ARTICLE = ? AND ID_DEPOT = ?"),
            {FStocke, FDepot}, -1);
    }
    // Saved straight through the data layer, without a window, to give payments and bank batches
    // something to work on. The type chooses customer or supplier, and the mode decides who picks
    // the invoice up: PRLV for the direct debit batch, VIR for the transfers.
    qint64 Facture(int32_t tiers, const char* type, const char* mode)
    {
        const bool achat = QLatin1String(type) == QLatin1String("FACFOU");
        TxPieceVente p = achat ? TxPiecesVente::NouvellePourFournisseur(tiers, QLatin1String(type))
                               : TxPiecesVente::NouvellePourClient(tiers, QLatin1String(type));
        p.Facturation.Nom = QStringLiteral("Garage");
        p.ReferenceFournisseur = QStringLiteral("F-77");
        p.ModeReglement = QLatin1String(mode);
        p.Lignes = {Ligne("A", 1, "100")};
        return TxPiecesVente::EnregistrerValide(p);
    }
    // A stored document of the kind, in its editor, for an act on it.
    void DocumentEnregistre(const char* type, const char* vue, const char* etat = nullptr)
    {
        TxPieceVente p = TxPiecesVente::NouvellePourClient(FClient, QLatin1String(type));
        p.Facturation.Nom = QStringLiteral("Garage Lenoir");
        p.Lignes = {Ligne("A", 1, "100")};
        const qint64 id = TxPiecesVente::EnregistrerValide(p);
        // The state is written by SQL to reach it without playing the steps that lead there. It
        // must come before OuvrirFiche, since the editor works on what it loaded.
        if (etat)
            Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ETAT = ? WHERE ID_PIECE = ?"), {QLatin1String(etat), id});
        OuvrirFiche(QLatin1String(vue), QString::number(id), TxPiecesVente::CleDroits(QLatin1String(type)));
        ASSERT_TRUE(qobject_cast<TxVueFicheDevis*>(Fiche()));
    }
    TxVueFicheDevis* Editeur() const { return qobject_cast<TxVueFicheDevis*>(Fiche()); }
    // The third party comes first because the address and the bank details are tied to it by its
    // ID_TIERS, which is read back from the code just inserted.
    static int32_t ClientSepa()
    {
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DURAND', 'CLIENT')"));
        const int32_t id = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DURAND'"));
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Garage Durand', TRUE)"),
               {id});
        Ecrire(QStringLiteral("INSERT INTO TIERS_BANQUE (ID_TIERS, IBAN, BIC, MANDAT_SEPA, DATE_MANDAT) VALUES (?, "
                              "'FR7630006000011234567890189', 'SOGEFRPP', 'RUM-A-01', '2025-01-10')"),
               {id});
        return id;
    }
    // A new document of that kind typed in the editor: one line.
    void Document(const char* type, const char* vue, int32_t tiers)
    {
        // Unlike DocumentEnregistre, nothing is stored: the new document is left with
        // DeposerPieceEnAttente, and the key it returns is what the editor opens. The save under
        // test is therefore the document's first.
        const bool achat = QLatin1String(type) == QLatin1String("FACFOU");
        TxPieceVente p = achat ? TxPiecesVente::NouvellePourFournisseur(tiers, QLatin1String(type))
                               : TxPiecesVente::NouvellePourClient(tiers, QLatin1String(type));
        OuvrirFiche(QLatin1String(vue), DeposerPieceEnAttente(p), TxPiecesVente::CleDroits(QLatin1String(type)));
        auto* f = qobject_cast<TxVueFicheDevis*>(Fiche());
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->SaisirCellule(0, 0, QStringLiteral("ART1")));
        EXPECT_TRUE(f->SaisirCellule(0, 6, QStringLiteral("3")));
    }
    // Returns the first value of a query as text, also used for a customer code and a date range.
    // It is trimmed because padding from the column would make the exact comparison with the strip
    // fail; no row gives an empty string.
    static QString Numero(const char* sql)
    {
        return Connexion().ScalaireChaine(QString::fromLatin1(sql), {}, QString()).trimmed();
    }
    // « FA-000001 (DUPONT, 36,00 €) »: a document named by its number, whom
    // it is for and how much, read from its row.
    static QString DocumentNomme(const char* table, const char* type)
    {
        // The table's name is placed in the text because SQL takes no parameter for it; the type
        // is bound. FIRST 1 has no ORDER BY, so the result is certain only while the case has a
        // single document of that type.
        auto q = Connexion().Requete(QStringLiteral("SELECT FIRST 1 NUMERO, FACT_NOM, TOTAL_TTC FROM %1 WHERE TYPE_PIECE = ?")
                                         .arg(QLatin1String(table)));
        q->Lier(0, QLatin1String(type));
        if (!q->Ouvrir())
            return {};
        QStringList qui;
        // An empty name is left out with its comma, giving « FA-000001 (36,00 €) ».
        if (const QString nom = q->Champ(1).Texte().trimmed(); !nom.isEmpty())
            qui << nom;
        qui << FormaterMontantSymbole(q->Champ(2).Devise());
        return q->Champ(0).Texte().trimmed() + QStringLiteral(" (") + qui.join(QStringLiteral(", ")) + u')';
    }
    QString Bandeau() const
    {
        // No main window, no strip and a hidden strip all give the same empty text, so this can be
        // called at any time, even between two main windows.
        TxBandeauConnexion* b = FShell ? FShell->bandeauConnexion : nullptr;
        return b && !b->isHidden() ? b->Texte() : QString();
    }
};

// The participle agrees with the noun that starts the line: « La facture … enregistrée », « Le
// devis … enregistré ». The caller gives the gender, nothing here works it out.
QString LigneAboutie(const QString& debut, bool feminin)
{
    return debut + (feminin ? QStringLiteral(" a été enregistrée avant la coupure du serveur")
                            : QStringLiteral(" a été enregistré avant la coupure du serveur"));
}

// Each row is filled by position, and Ecart stays 1 when it is left out. The test parameters are
// indexes into this table: a row added here joins the way-out cases its form allows, and if it is
// an fFiche, the commit-end cases too.
const TxGenreSortie GenresSortie[] = {
    {"entree en stock", TxFormeSortie::fFiche,
     [](SortiesEnAttente& t) {
         t.OuvrirFiche(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"), QStringLiteral("TYPE:ENTSTK"));
         auto* f = qobject_cast<TxVueFichePieceStock*>(t.Fiche());
         ASSERT_TRUE(f);
         QString m;
         ASSERT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE"), m)) << m.toStdString();
         ASSERT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("QTE")), QStringLiteral("5"), m)) << m.toStdString();
     },
     [](SortiesEnAttente& t) { t.Fiche()->Enregistrer(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK WHERE TYPE_PIECE = 'ENTSTK'")); },
     [] {
         return LigneAboutie(QStringLiteral("L'entrée en stock ")
                           + SortiesEnAttente::Numero("SELECT FIRST 1 NUMERO FROM PIECES_STOCK WHERE TYPE_PIECE = 'ENTSTK'"),
                       true);
     }},
    {"ordre de fabrication", TxFormeSortie::fFiche,
     [](SortiesEnAttente& t) {
         // The kit is made from the stocked article before the form opens. The check for one line
         // then shows that the bill of materials was really added, so that the order has something
         // to save.
         KitAFabriquer(t.FStocke);
         t.OuvrirFiche(QStringLiteral("STOCKS.FABRICATIONS.FICHE"), QStringLiteral("ORDFAB"));
         auto* f = qobject_cast<TxVueFicheFabrication*>(t.Fiche());
         ASSERT_TRUE(f);
         f->AjouterNomenclature();
         ASSERT_EQ(f->Piece().Lignes.size(), 1);
     },
     [](SortiesEnAttente& t) { t.Fiche()->Enregistrer(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK WHERE TYPE_PIECE = 'ORDFAB'")); },
     [] {
         return LigneAboutie(QStringLiteral("L'ordre de fabrication ")
                           + SortiesEnAttente::Numero("SELECT FIRST 1 NUMERO FROM PIECES_STOCK WHERE TYPE_PIECE = 'ORDFAB'"),
                       false);
     }},
    {"inventaire", TxFormeSortie::fFiche,
     [](SortiesEnAttente& t) { t.OuvrirFiche(QStringLiteral("STOCKS.INVENTAIRES.FICHE"), QString()); },
     [](SortiesEnAttente& t) { t.Fiche()->Enregistrer(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES")); },
     [] { return LigneAboutie(QStringLiteral("L'inventaire ") + SortiesEnAttente::Numero("SELECT FIRST 1 NUMERO FROM INVENTAIRES"), false); }},
    {"validation d'inventaire", TxFormeSortie::fFiche,
     [](SortiesEnAttente& t) {
         // The counted inventory is already stored when the case starts. Compter therefore filters
         // on VALIDE: the validation adds no inventory row, it moves one into the filter, which
         // counts as a difference of 1.
         const int64_t id = InventaireCompte(t.FDepot, t.FStocke);
         t.OuvrirFiche(QStringLiteral("STOCKS.INVENTAIRES.FICHE"), QString::number(id));
     },
     [](SortiesEnAttente& t) {
         t.FReponses = {QStringLiteral("Oui")};
         static_cast<TxVueFicheInventaire*>(t.Fiche())->ValiderInventaire();
     },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES WHERE ETAT = 'VALIDE'")); },
     [] {
         return LigneAboutie(QStringLiteral("La validation de l'inventaire ")
                           + SortiesEnAttente::Numero("SELECT FIRST 1 NUMERO FROM INVENTAIRES"),
                       true);
     }},
    {"sortie du parc VO/VN", TxFormeSortie::fFiche,
     [](SortiesEnAttente& t) {
         CompteurPolice(QString(), 5, 6);
         const int32_t id = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("8000")));
         ASSERT_FALSE(TxParcVO::Lire(id).NumeroPolice.isEmpty());
         t.OuvrirFiche(QStringLiteral("VOVN.PARC.FICHE"), QString::number(id));
     },
     [](SortiesEnAttente& t) {
         t.FReponses = {QStringLiteral("Oui")};
         static_cast<TxVueFicheVO*>(t.Fiche())->SortirDuParc();
     },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES WHERE STATUT = 'SORTI'")); },
     [] { return LigneAboutie(QStringLiteral("La sortie du parc VO/VN du véhicule AB-123-CD"), true); }},
    {"facture", TxFormeSortie::fFiche,
     [](SortiesEnAttente& t) { t.Document("FACCLI", "VENTES.FACTURES.FICHE", t.FClient); },
     [](SortiesEnAttente& t) { t.Fiche()->Enregistrer(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' AND NUMERO IS NOT NULL")); },
     [] {
         return LigneAboutie(QStringLiteral("La facture ") + SortiesEnAttente::DocumentNomme("PIECES_VENTE", "FACCLI"), true);
     }},
    {"facture fournisseur", TxFormeSortie::fFiche,
     [](SortiesEnAttente& t) { t.Document("FACFOU", "ACHATS.FACTURES.FICHE", t.FFournisseur); },
     [](SortiesEnAttente& t) { t.Fiche()->Enregistrer(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT WHERE TYPE_PIECE = 'FACFOU' AND NUMERO IS NOT NULL")); },
     [] {
         return LigneAboutie(QStringLiteral("La facture fournisseur ") + SortiesEnAttente::DocumentNomme("PIECES_ACHAT", "FACFOU"),
                             true);
     }},
    {"transfert comptable", TxFormeSortie::fVue,
     [](SortiesEnAttente& t) {
         // The transfer reads its date from a hook, set here to today and put back to empty in
         // Arreter so that later cases do not inherit it.
         DefinirHorlogeTransfert([] { return DateHeure::Aujourdhui(); });
         // Inside the fixture's temporary folder, which is removed with it. The folder is created
         // before the options name it as the place for the files.
         const QString dossier = t.FEcritures.filePath(QStringLiteral("ecr"));
         QDir().mkpath(dossier);
         TxOptionsComptables o = TxComptabilite::Lire();
         o.FormatFichiers = QStringLiteral("ECR");
         o.DossierEcr = dossier;
         TxComptabilite::Ecrire(o);
         // What the journals need: the client's account, the VAT's, the line's.
         Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, COMPTE_TVA_COLLECTEE, COMPTE_TVA_DEDUCTIBLE) "
                               "VALUES ('T20', 'T20', 20, TRUE, '445710', '445660')"));
         Ecrire(QStringLiteral("UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS, COMPTE_COMPTABLE) VALUES (?, '411DUPONT') MATCHING (ID_TIERS)"),
                {t.FClient});
         // The line is written out in full, not made with Ligne(), because the transfer needs its
         // VAT code and its sales account. T20 at 20 must match the TVA row inserted above, where
         // the VAT accounts are.
         TxPieceVente p = TxPiecesVente::NouvellePourClient(t.FClient, QStringLiteral("FACCLI"));
         p.Facturation.Nom = QStringLiteral("Garage");
         TxLigneVente l;
         l.Reference = QStringLiteral("REF");
         l.Libelle = QStringLiteral("Vidange");
         l.Quantite = 1;
         l.PrixUnitaireHt = M("100");
         l.CodeTva = QStringLiteral("T20");
         l.TauxTva = 20;
         l.CompteVente = QStringLiteral("706000");
         p.Lignes = {l};
         TxPiecesVente::EnregistrerValide(p);
         // In a window of its own for the ways out of a window.
         if (t.FSortie == TxSortie::sEchap || t.FSortie == TxSortie::sCaseFermeture)
             t.FShell->OuvrirDevant(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"));
         else
             t.FShell->Ouvrir(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"));
         QCoreApplication::processEvents();
         t.Prendre(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"));
         auto* v = qobject_cast<TxVueTransfertCompta*>(t.FVue.data());
         ASSERT_TRUE(v);
         // The order is that of a person at the screen: activate, prepare, then transfer. The last
         // two checks stop the case here, with the screen's own state text, if the preparation
         // found nothing it could transfer.
         v->Activer();
         v->BtPreparer()->Cliquer();
         ASSERT_TRUE(v->Prepare()) << v->EtiEtat()->Texte().toStdString();
         ASSERT_TRUE(v->BtTransferer()->isEnabled()) << v->EtiEtat()->Texte().toStdString();
     },
     [](SortiesEnAttente& t) {
         t.FReponses = {QStringLiteral("Oui"), QStringLiteral("Non")};
         static_cast<TxVueTransfertCompta*>(t.FVue.data())->BtTransferer()->Cliquer();
     },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA")); },
     [] {
         const DateHeure j = DateHeure::Aujourdhui();
         const QString du = QDate(j.VersDate().year(), j.VersDate().month(), 1).toString(QStringLiteral("dd/MM/yyyy"));
         return LigneAboutie(QStringLiteral("Le transfert comptable du ")
                           + SortiesEnAttente::Numero("SELECT FIRST 1 LPAD(EXTRACT(DAY FROM DATE_DU), 2, '0') || '/' || "
                                                      "LPAD(EXTRACT(MONTH FROM DATE_DU), 2, '0') || '/' || EXTRACT(YEAR FROM "
                                                      "DATE_DU) || ' au ' || LPAD(EXTRACT(DAY FROM DATE_AU), 2, '0') || '/' || "
                                                      "LPAD(EXTRACT(MONTH FROM DATE_AU), 2, '0') || '/' || EXTRACT(YEAR FROM "
                                                      "DATE_AU) FROM TRANSFERTS_COMPTA"),
                       false);
     }},
    {"remise de cheques", TxFormeSortie::fDialogue,
     [](SortiesEnAttente& t) {
         // One payment written directly in the table, so that ChequesARemettre has a cheque to
         // offer to the dialog.
         Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN_NORME, "
                               "REFERENCE) VALUES ('RC-000001', 'ENCAISSEMENT', ?, CURRENT_DATE, 100, '20', '0001')"),
                {t.FClient});
         // The function returns the dialog, which the fixture then owns, and sets FRemise through
         // its second argument. The wait is noted at once, as it is what tells later whether the
         // save is still held or has been handed over.
         t.FDialogue.reset(CreerDialogueRemise(TxRemises::ChequesARemettre(), t.FRemise));
         t.FAttente = t.FRemise->FAttente;
     },
     [](SortiesEnAttente& t) { t.FRemise->Remettre(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM REMISES_BANQUE")); },
     [] { return LigneAboutie(QStringLiteral("La remise de chèques ") + SortiesEnAttente::Numero("SELECT FIRST 1 NUMERO FROM REMISES_BANQUE"), true); }},
    {"facture recue pointee", TxFormeSortie::fDialogue,
     [](SortiesEnAttente& t) {
         const TxFactureRecue f = FactureRecueEnregistree(t.FFournisseur);
         t.FDialogue.reset(CreerDialoguePointage(TxFacturesRecues::Lire(f.Id), t.FPointage));
         t.FPointage->AjouterTexte();
         t.FAttente = t.FPointage->FAttente;
     },
     [](SortiesEnAttente& t) { t.FPointage->Creer(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT WHERE TYPE_PIECE = 'FACFOU'")); },
     [] {
         return LigneAboutie(QStringLiteral("La facture fournisseur ")
                           + SortiesEnAttente::Numero("SELECT FIRST 1 NUMERO FROM PIECES_ACHAT WHERE TYPE_PIECE = 'FACFOU'"),
                       true);
     }},
    {"lot de prelevements", TxFormeSortie::fBoucle,
     [](SortiesEnAttente& t) {
         // The bank is prepared first, then an invoice payable by direct debit is made for a
         // customer who has a mandate; that is what the batch will collect.
         PreparerSepa(t.FBanque);
         t.Facture(SortiesEnAttente::ClientSepa(), "FACCLI", "PRLV");
     },
     [](SortiesEnAttente&) { xNouveauLotPrelevements(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM LOTS_PRELEVEMENT")); },
     [] {
         return LigneAboutie(QStringLiteral("Le lot de prélèvements ") + SortiesEnAttente::Numero("SELECT FIRST 1 NUMERO FROM LOTS_PRELEVEMENT"),
                       false);
     }},
    {"lot de virements", TxFormeSortie::fBoucle,
     [](SortiesEnAttente& t) {
         PreparerSepa(t.FBanque);
         // For a transfer the supplier needs an address and bank details, but no mandate, unlike
         // the customer of the direct debits.
         Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Pièces Auto', TRUE)"),
                {t.FFournisseur});
         Ecrire(QStringLiteral("INSERT INTO TIERS_BANQUE (ID_TIERS, IBAN, BIC) VALUES (?, 'DE89370400440532013000', 'COBADEFFXXX')"),
                {t.FFournisseur});
         t.Facture(t.FFournisseur, "FACFOU", "VIR");
     },
     [](SortiesEnAttente&) { xNouveauLotVirements(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM LOTS_VIREMENT")); },
     [] {
         return LigneAboutie(QStringLiteral("Le lot de virements ") + SortiesEnAttente::Numero("SELECT FIRST 1 NUMERO FROM LOTS_VIREMENT"),
                       false);
     }},
    {"entree au parc VO/VN", TxFormeSortie::fBoucle,
     [](SortiesEnAttente&) {
         TxVehicule v = TxVehicules::Nouveau();
         v.Immatriculation = QStringLiteral("GA-777-GA");
         TxVehicules::Enregistrer(v);
     },
     [](SortiesEnAttente&) { xBasculerDansLeParc(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES")); },
     [] { return LigneAboutie(QStringLiteral("L'entrée au parc VO/VN du véhicule GA-777-GA"), true); }},
    {"reglement", TxFormeSortie::fBoucle,
     [](SortiesEnAttente& t) { t.Facture(t.FClient, "FACCLI", ""); },
     [](SortiesEnAttente& t) {
         QVector<qint64> echeances;
         // These reads run after the relay was told to refuse new links. They still work because
         // the link already open is left alone until the commit.
         const qint64 facture = Compte(QStringLiteral("SELECT FIRST 1 ID_PIECE FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'"));
         for (const TxEcheance& e : TxEcheancier::DuDocument(facture))
             echeances << e.Id;
         SaisirReglement(t.FClient, 0, echeances);
     },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")); },
     [] {
         // The whole payment is read back, since the line names its number, the third party and
         // the amount.
         const qint64 id = Compte(QStringLiteral("SELECT FIRST 1 ID_REGLEMENT FROM REGLEMENTS_CLIENTS"));
         const TxReglement r = TxReglements::Lire(id);
         return LigneAboutie(QStringLiteral("Le règlement %1 (%2, %3)")
                                 .arg(r.Numero.trimmed(), TxReferences::LibelleTiers(r.IdTiers), FormaterMontantSymbole(r.Montant)),
                             false);
     }},
    {"client", TxFormeSortie::fFiche,
     [](SortiesEnAttente& t) {
         // The real form, in place of the main window's test one.
         InstallerEcransTiers();
         // An empty key opens a new customer. The dossier's own customers are in the count as
         // well, so only the difference shows this save.
         t.OuvrirFiche(QStringLiteral("TIERS.CLIENTS.FICHE"), QString());
         auto* f = dynamic_cast<TxVueFicheTiers*>(t.Fiche());
         ASSERT_TRUE(f);
         f->ChNom()->SetTexte(QStringLiteral("DUPONT Jean"));
     },
     [](SortiesEnAttente& t) { t.Fiche()->Enregistrer(); },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'CLIENT'")); },
     [] {
         // Its name and the code its save gave it, never the next free one.
         return LigneAboutie(QStringLiteral("Le client DUPONT Jean (")
                                 + SortiesEnAttente::Numero("SELECT FIRST 1 TRIM(T.CODE) FROM TIERS T JOIN TIERS_ADRESSES A ON "
                                                            "A.ID_TIERS = T.ID_TIERS WHERE A.NOM = 'DUPONT Jean'")
                                 + u')',
                             false);
     }},
    {"validation de facture", TxFormeSortie::fFiche,
     [](SortiesEnAttente& t) { t.DocumentEnregistre("FACCLI", "VENTES.FACTURES.FICHE"); },
     [](SortiesEnAttente& t) {
         t.FReponses = {QStringLiteral("Oui")};
         t.Editeur()->ValiderDocument();
     },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' AND VALIDEE_LE IS NOT NULL")); },
     [] {
         return QStringLiteral("La facture ") + SortiesEnAttente::DocumentNomme("PIECES_VENTE", "FACCLI")
             + QStringLiteral(" a été validée avant la coupure du serveur");
     }},
    {"suppression de facture", TxFormeSortie::fFiche,
     [](SortiesEnAttente& t) {
         t.DocumentEnregistre("FACCLI", "VENTES.FACTURES.FICHE");
         LigneConnue = QStringLiteral("La facture ") + SortiesEnAttente::DocumentNomme("PIECES_VENTE", "FACCLI")
             + QStringLiteral(" a été supprimée avant la coupure du serveur");
     },
     [](SortiesEnAttente& t) {
         t.FReponses = {QStringLiteral("Supprimer")};
         t.Fiche()->Supprimer();
     },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'")); },
     [] { return LigneConnue; }, -1},
    {"devis rendu modifiable", TxFormeSortie::fFiche,
     [](SortiesEnAttente& t) { t.DocumentEnregistre("DEVCLI", "VENTES.DEVIS.FICHE", "TRANSFORME"); },
     [](SortiesEnAttente& t) {
         t.FReponses = {QStringLiteral("Oui")};
         t.Editeur()->RendreModifiable();
     },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'DEVCLI' AND ETAT <> 'TRANSFORME'")); },
     [] {
         return QStringLiteral("Le devis ") + SortiesEnAttente::DocumentNomme("PIECES_VENTE", "DEVCLI")
             + QStringLiteral(" a été rendu modifiable avant la coupure du serveur");
     }},
    {"nouvelle version de devis", TxFormeSortie::fFiche,
     [](SortiesEnAttente& t) {
         t.DocumentEnregistre("DEVCLI", "VENTES.DEVIS.FICHE");
         // Made before the save, while the editor still holds the version it starts from: with
         // Indice 1 the line announces version 2.
         LigneConnue = QStringLiteral("La version %1 du devis %2 a été créée avant la coupure du serveur")
                           .arg(t.Editeur()->Piece().Indice + 1)
                           .arg(t.Editeur()->Piece().Numero);
     },
     [](SortiesEnAttente& t) {
         t.FReponses = {QStringLiteral("Oui")};
         t.Editeur()->CreerNouvelleVersion();
     },
     [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'DEVCLI'")); },
     [] { return LigneConnue; }},
};

// The ways out each kind of window has: a dialog is modal, the main window
// out of reach while it shows; only the session's end without a question
// comes to it.
bool SortieApplicable(const TxGenreSortie& g, TxSortie s)
{
    // A form has all nine ways out. A view has eight: Sortir's sFermer branch works on a form or a
    // dialog and would have neither. Dialogs and loops keep four.
    switch (g.Forme) {
    case TxFormeSortie::fFiche: return true;
    case TxFormeSortie::fVue: return s != TxSortie::sFermer;
    default: return s == TxSortie::sFermer || s == TxSortie::sEchap || s == TxSortie::sCaseFermeture || s == TxSortie::sFinSession;
    }
}

// The loop's dialog, which the box hook answers: its first showing saves
// (ticking what it needs), its second is the way out.
int SortieDeBoucle(SortiesEnAttente& t, const TxGenreSortie& g, QDialog* d, const std::function<void(QDialog*)>& sortir)
{
    // An untitled dialog is not the loop's own: mrNone hands it back to Boite, and FAppels does
    // not move, so it cannot be taken for the second showing.
    if (d->windowTitle().isEmpty())
        return mrNone;
    // The count goes up before the comparison, so the first titled showing gives 1 and saves. The
    // loop is then expected to show its dialog again, this time with the save waiting.
    if (++t.FAppels == 1) {
        // The vehicle must be ticked before OK, here by writing "1" in cell (0, 0) through the
        // table's own handler; the other loops are answered with a result alone.
        if (QString(g.Nom) == QLatin1String("entree au parc VO/VN")) {
            auto* tab = d->findChild<TZov_Tableau*>();
            QString m;
            EXPECT_TRUE(tab && tab->OnEcrireCellule(tab, 0, 0, QStringLiteral("1"), m)) << m.toStdString();
            return int(mrOk);
        }
        if (QString(g.Nom) == QLatin1String("reglement"))
            return int(mrEnregistrerReglement);
        return int(mrOk);
    }
    // The way out usually leaves a result on the dialog. If it left 0, as can happen when the
    // session ends without touching the dialog, cancel is returned so that the loop stops.
    sortir(d);
    return d->result() != 0 ? d->result() : int(mrCancel);
}

// The parameter is a pair of indexes: the kind in GenresSortie, then the way out, cast to
// TxSortie.
class SortiesEnAttenteServeur : public ::testing::TestWithParam<std::tuple<int, int>>, public SortiesEnAttente {
protected:
    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        Demarrer(TxSortie(std::get<1>(GetParam())));
    }
    void TearDown() override { Arreter(); }

    // What the window holds: still there, and still waiting.
    bool Ouverte(const TxGenreSortie& g) const
    {
        if (g.Forme == TxFormeSortie::fFiche || g.Forme == TxFormeSortie::fVue)
            return FVue != nullptr;
        return FAttente && !FAttente->Confiee();
    }
    // The way out once, the question answered by choix.
    void Sortir(const TxGenreSortie& g, const QString& choix, QDialog* dialogue = nullptr)
    {
        // One attempt at leaving, from the way out held in FSortie. It ends by flushing events and
        // deferred deletions, so that the caller can look at FVue and FQuestions straight away.
        FChoixSortie = choix;
        const QString titre = FSortie == TxSortie::sDeconnexion    ? Traduire("Se déconnecter quand même")
                              : FSortie == TxSortie::sChangerDossier ? Traduire("Changer de dossier quand même")
                                                                     : Traduire("Quitter quand même");
        // Ways that end the session name their second button after the act. Asked with « Fermer
        // quand même », sDeconnexion looks for « Se déconnecter quand même » and sQuitter for «
        // Quitter quand même ». sFinSession is left out because it asks nothing.
        if (choix != Traduire("Attendre") && DeSession(FSortie) && FSortie != TxSortie::sFinSession)
            FChoixSortie = titre;
        // The dialog passed in serves the loops and FDialogue the dialogs built by the case. For
        // forms and views it is null, and the branches below use that to tell the two apart.
        auto* fd = qobject_cast<TxFenetreDialogue*>(dialogue ? dialogue : FDialogue.get());
        switch (FSortie) {
        case TxSortie::sFermer:
            // The button is grey, so the closing is asked of the form itself: the question must
            // come up by that path too.
            if (g.Forme == TxFormeSortie::fFiche) {
                EXPECT_FALSE(Fiche()->BtnFermer()->isEnabled()) << "« Fermer » is grey while it waits";
                EXPECT_FALSE(Fiche()->BtnEnregistrer()->isEnabled());
                Fiche()->Fermer();
            } else {
                // A waiting dialog has all its buttons disabled, so none can be pressed to leave;
                // the attempt is made with Escape.
                for (TZov_Bouton* b : fd->findChildren<TZov_Bouton*>())
                    EXPECT_FALSE(b->isEnabled()) << b->Libelle().toStdString();
                int touche = Qt::Key_Escape;
                TxTouchesDialogue::Touche(fd, touche, Qt::NoModifier);
            }
            break;
        case TxSortie::sEchap:
            if (fd) {
                int touche = Qt::Key_Escape;
                TxTouchesDialogue::Touche(fd, touche, Qt::NoModifier);
            } else {
                QTest::keyClick(FVue.data(), Qt::Key_Escape);
            }
            break;
        case TxSortie::sCaseFermeture:
            // Closing goes to the top-level window, as its close box would do: the dialog itself,
            // or the window that contains the view.
            if (fd)
                fd->close();
            else
                FVue->window()->close();
            break;
        case TxSortie::sOnglet: {
            TxOnglets* o = FShell->onglets;
            // The tab is found by its view, not by its title or key. The loop stops right after
            // the request, because a closed tab shifts the indexes that follow.
            for (int i = 0; i < o->Nombre(); ++i)
                if (o->Onglet(i)->Vue == FVue.data()) {
                    o->DemanderFermeture(i);
                    break;
                }
            break;
        }
        case TxSortie::sDeconnexion: FShell->Deconnecter({}); break;
        case TxSortie::sChangerDossier: FShell->ChangerDeDossier(); break;
        case TxSortie::sQuitter: FShell->miQuitter->trigger(); break;
        case TxSortie::sFermerPrincipale: FShell->close(); break;
        // This end asks no question, so there is nothing to answer with « Attendre » and that
        // choice does nothing. The main test calls it once, with another text.
        case TxSortie::sFinSession:
            if (choix != Traduire("Attendre"))
                FShell->FinirSession();
            break;
        }
        // processEvents alone does not carry out deleteLater in this setting; without the second
        // call FVue would still point to a window that has already closed.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Opens, counts, sets the relay, saves, leaves twice (wait, then close), brings the server back,
// and compares the strip, the journal and the rows. For an invoice the count goes from 0 to 1; 2
// would mean that the save was played again after the return.
TEST_P(SortiesEnAttenteServeur, UneQuestionPuisDitAuRetour)
{
    const TxGenreSortie& g = GenresSortie[std::get<0>(GetParam())];
    SCOPED_TRACE(std::string(g.Nom) + " / " + NomsSorties[std::get<1>(GetParam())]);
    g.Ouvrir(*this);
    // An ASSERT that failed in Ouvrir has left only that lambda. Going on with a window that was
    // not opened would use null pointers.
    if (HasFatalFailure())
        return;
    const int avant = g.Compter();
    FMessages.clear();
    // The commit reaches the server, its answer never comes back, and the
    // server stays away for whoever attaches again.
    (*FRelais)->Refuser(true);
    // New links are refused before this, so that when the commit's answer is lost the program
    // cannot attach again at once and settle the doubt before the way out is tried.
    CouperALaValidation(*FRelais, true, 100);
    // Shared by both paths: a loop needs it run while its dialog is showing, from the hook, while
    // the other forms call it after the save has returned. The ASSERT inside leaves this lambda
    // only.
    const auto attendreEtSortir = [&](QDialog* d) {
        EXPECT_TRUE(FMessages.contains(TexteValidationIncertaine(true))) << FMessages.join(u'/').toStdString();
        EXPECT_TRUE(TxReconnexion::Perdue(Connexion()));
        // Any text other than « Attendre » makes Sortir end the session; no box reads it, as no
        // question is asked here.
        if (FSortie == TxSortie::sFinSession) {
            Sortir(g, QStringLiteral("-"), d);
            return;
        }
        // Enter waits: the window and its wait stay.
        Sortir(g, Traduire("Attendre"), d);
        ASSERT_EQ(FQuestions.size(), 1) << FMessages.join(u'/').toStdString();
        EXPECT_TRUE(FQuestions[0].contains(QStringLiteral("a peut-être abouti"))) << FQuestions[0].toStdString();
        EXPECT_TRUE(FEntreeAttend) << "Enter is « Attendre »";
        EXPECT_TRUE(FAttente ? FAttente->Active() : true);
        // Closed anyway: one question more, nothing else asked.
        Sortir(g, Traduire("Fermer quand même"), d);
        EXPECT_EQ(FQuestions.size(), 2) << FMessages.join(u'/').toStdString();
    };
    // Presser does not return before the loop has ended, so the checks on the way out must happen
    // inside the hook. FBoucle is emptied afterwards because it refers to locals of this test.
    if (g.Forme == TxFormeSortie::fBoucle) {
        FBoucle = [&](QDialog* d) { return SortieDeBoucle(*this, g, d, attendreEtSortir); };
        g.Presser(*this);
        FBoucle = nullptr;
        EXPECT_EQ(FAppels, 2) << "the loop ended at the way out";
    } else {
        g.Presser(*this);
        if (g.Forme == TxFormeSortie::fFiche)
            ASSERT_TRUE(Fiche()->EnregistrementEnAttente()) << FMessages.join(u'/').toStdString();
        // No dialog is passed: Sortir uses FDialogue if there is one, else the view in FVue.
        attendreEtSortir(nullptr);
        if (g.Forme == TxFormeSortie::fFiche || g.Forme == TxFormeSortie::fVue) {
            // Checked only for ways that close the window itself; a way that ends the session is
            // judged by what the strip says afterwards.
            if (!DeSession(FSortie))
                EXPECT_FALSE(FVue) << "the window closed";
        } else {
            // The dialog is owned by the fixture, so its wait can still be read once it has
            // closed. Confiee() tells that the save was handed over to the session and not
            // dropped.
            EXPECT_TRUE(FAttente->Confiee());
        }
    }
    // Joins what the boxes have said since the save was pressed. None of the phrases below may
    // appear: the save may well have landed, so saying that it is lost, or asking for it again,
    // would be wrong.
    const QString tout = FMessages.join(u'/');
    for (const char* jamais : {"perd ce qui est tapé", "Ne pas enregistrer", "Fermer sans valider", "n'est pas enregistré",
                               "Fermer sans garder", "réessayez"})
        EXPECT_FALSE(tout.contains(QString::fromUtf8(jamais))) << jamais << " : " << tout.toStdString();

    // The server comes back: said where the person is, by its number (a
    // logout's next login has come already, the server back for it).
    const bool sessionFinie = FSortie == TxSortie::sQuitter || FSortie == TxSortie::sFermerPrincipale || FSortie == TxSortie::sFinSession;
    (*FRelais)->Refuser(false);
    TxReconnexion::Relancer();
    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    if (sessionFinie) {
        // The next start of the program on this dossier.
        TxFenetreFiche::ToutFermer();
        FDialogue.reset();
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Suspendre and not Oublier: the save handed over must survive the end of the session,
        // since the next main window is the one that has to announce it.
        TxSuiviEnregistrements::Suspendre();
        NouveauShell();
    }
    // Built only now that the connection is back, because most kinds read the saved row to make
    // their line.
    const QString ligne = g.Ligne();
    EXPECT_TRUE(Attendre([&] { return Bandeau() == ligne; }, 30000, 20))
        << Bandeau().toStdString() << " / " << ligne.toStdString();
    // endsWith, since an entry of the journal may carry something before the sentence.
    ASSERT_TRUE(TxSuiviEnregistrements::Journal().value(0).endsWith(ligne));
    TZov_Lien* ouvrir = FShell->bandeauConnexion->LienAction();
    // isVisibleTo asks whether the link would show within its strip, so the answer does not depend
    // on the main window being on screen.
    const bool lien = ouvrir && ouvrir->isVisibleTo(FShell->bandeauConnexion);
    if (g.Ecart < 0) {
        EXPECT_FALSE(lien) << "nothing left to open";
    } else {
        ASSERT_TRUE(lien) << "a way to open it";
        EXPECT_EQ(ouvrir->Texte(), Traduire("Ouvrir"));
    }
    // Once and only once: a creation adds 1 to what was there, the deletion goes from 1 to 0.
    EXPECT_EQ(g.Compter(), avant + g.Ecart);
    // Said once.
    TxSuiviEnregistrements::Verifier();
    // A further check finds nothing left to announce, so the journal stays at one line.
    EXPECT_EQ(TxSuiviEnregistrements::Journal().size(), 1);
}

// What became of the commit: its answer lost once the server did it, the
// commit dropped before it left, or the server silent past the window's
// bound (its process taking the bytes, answering none).
enum class TxFinValidation { fvApresValidation, fvAvantEnvoi, fvServeurMuet };
// Indexed by TxFinValidation and, by its size, the bound of the inner loop in CasFinsValidation;
// names and enumerators must stay in step.
const char* const NomsFinsValidation[] = {"ApresValidation", "AvantEnvoi", "ServeurMuet"};

// The parameter is the kind, then the end of the commit. The way out is fixed to sFermer, since
// what varies here is what became of the save.
class IssuesSortieServeur : public ::testing::TestWithParam<std::tuple<int, int>>, public SortiesEnAttente {
protected:
    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        Demarrer(TxSortie::sFermer);
    }
    void TearDown() override
    {
        // The bound is set by a static call, so it would stay short for later cases. It is put
        // back here as well as in the test, which may stop early, and before Arreter waits for the
        // connection.
        TxConnexion::DefinirBorneReponse(0);
        Arreter();
    }
};

// Each act of a form by what became of its commit, the form closed anyway:
// the session says what became of it, and the rows counted say the same.
TEST_P(IssuesSortieServeur, LaSessionDitCeQueDisentLesLignes)
{
    const TxGenreSortie& g = GenresSortie[std::get<0>(GetParam())];
    const auto coupure = TxFinValidation(std::get<1>(GetParam()));
    SCOPED_TRACE(std::string(g.Nom) + " / " + NomsFinsValidation[std::get<1>(GetParam())]);
    g.Ouvrir(*this);
    if (HasFatalFailure())
        return;
    const int avant = g.Compter();
    FMessages.clear();
    (*FRelais)->Refuser(true);
    // With true the commit reaches the server and only its answer is lost; with false it never
    // leaves. In both cases the window cannot tell which one happened, and must show the same
    // doubtful text.
    switch (coupure) {
    case TxFinValidation::fvApresValidation: CouperALaValidation(*FRelais, true, 100); break;
    case TxFinValidation::fvAvantEnvoi: CouperALaValidation(*FRelais, false); break;
    case TxFinValidation::fvServeurMuet:
        // Its answers dropped, its links kept: the window's bound ends it.
        TxConnexion::DefinirBorneReponse(3000);
        // Set on the commit itself, so that everything before it is answered normally. Commits of
        // other connections are let through; the first one of the program's own connection removes
        // the hook and starts the silence.
        SurAvantValidation = [this](TxConnexion& c) {
            if (&c != &TxConnexion::Instance())
                return;
            SurAvantValidation = nullptr;
            (*FRelais)->CouperApresReponse(120000, 120000);
        };
        break;
    }
    g.Presser(*this);
    // Whatever became of the commit, the form must be in the same state: still open, its save
    // waiting.
    ASSERT_TRUE(Fiche() && Fiche()->EnregistrementEnAttente()) << FMessages.join(u'/').toStdString();
    EXPECT_TRUE(FMessages.contains(TexteValidationIncertaine(true))) << FMessages.join(u'/').toStdString();
    FChoixSortie = Traduire("Fermer quand même");
    Fiche()->Fermer();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(FQuestions.size(), 1) << FMessages.join(u'/').toStdString();
    EXPECT_FALSE(FVue) << "the form closed";
    TxConnexion::DefinirBorneReponse(0);
    // The silent server heard again, for whoever attaches.
    (*FRelais)->Couper();
    (*FRelais)->Refuser(false);
    TxReconnexion::Relancer();
    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    // The strip also speaks of the loss and the return of the connection, so a text in it is not
    // enough: the wait lasts until no save is left to settle.
    ASSERT_TRUE(Attendre([&] { return !Bandeau().isEmpty() && TxSuiviEnregistrements::EnAttente().isEmpty(); }, 30000, 20))
        << Bandeau().toStdString();
    // A silent server has still received the commit and carried it out, so it counts as done like
    // the lost answer. An invoice is counted 1 in those two cases and 0 when the commit was
    // dropped before it left.
    const bool aboutie = coupure != TxFinValidation::fvAvantEnvoi;
    EXPECT_EQ(g.Compter(), aboutie ? avant + g.Ecart : avant) << Bandeau().toStdString();
    if (aboutie)
        EXPECT_EQ(Bandeau(), g.Ligne());
    else
        EXPECT_TRUE(Bandeau().contains(QStringLiteral("n'avait pas été"))) << Bandeau().toStdString();
}

// Every kind a form saves, by each end of its commit.
std::vector<std::tuple<int, int>> CasFinsValidation()
{
    // Only forms, because the test asks Fiche() about the waiting save. Twelve kinds by three ends
    // make 36 cases.
    std::vector<std::tuple<int, int>> r;
    for (int g = 0; g < int(std::size(GenresSortie)); ++g) {
        if (GenresSortie[g].Forme != TxFormeSortie::fFiche)
            continue;
        for (int c = 0; c < int(std::size(NomsFinsValidation)); ++c)
            r.emplace_back(g, c);
    }
    return r;
}

INSTANTIATE_TEST_SUITE_P(Coupures, IssuesSortieServeur, ::testing::ValuesIn(CasFinsValidation()),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                             QString r;
                             // googletest accepts only ASCII letters, digits and underscores in
                             // these names, and wants them unique: "validation d'inventaire"
                             // becomes "validationdinventaire". Two kinds must therefore differ by
                             // more than spaces or signs.
                             for (const QChar c : QString::fromUtf8(GenresSortie[std::get<0>(i.param)].Nom))
                                 if (c.isLetterOrNumber() && c.unicode() < 128)
                                     r += c;
                             return r.toStdString() + "_" + NomsFinsValidation[std::get<1>(i.param)];
                         });

// Every kind by every way out its window has.
std::vector<std::tuple<int, int>> CasSorties()
{
    // With the present table: twelve forms by nine ways, one view by eight, and six dialogs or
    // loops by four, which makes 140 cases.
    std::vector<std::tuple<int, int>> r;
    for (int g = 0; g < int(std::size(GenresSortie)); ++g)
        for (int s = 0; s < int(std::size(NomsSorties)); ++s)
            if (SortieApplicable(GenresSortie[g], TxSortie(s)))
                r.emplace_back(g, s);
    return r;
}

INSTANTIATE_TEST_SUITE_P(GenresSortie, SortiesEnAttenteServeur, ::testing::ValuesIn(CasSorties()),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                             QString r;
                             for (const QChar c : QString::fromUtf8(GenresSortie[std::get<0>(i.param)].Nom))
                                 if (c.isLetterOrNumber() && c.unicode() < 128)
                                     r += c;
                             return r.toStdString() + "_" + NomsSorties[std::get<1>(i.param)];
                         });

} // namespace

namespace {

// Here no save is cut: the case hands over saves itself, so it needs the main window and its strip
// but no row of GenresSortie.
class JournalSortiesServeur : public ::testing::Test, public SortiesEnAttente {
protected:
    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        Demarrer(TxSortie::sFermer);
    }
    void TearDown() override { Arreter(); }
};

// Two saves said at one return: the strip shows the last, and its link
// opens the journal of both.
TEST_F(JournalSortiesServeur, DeuxDitsEnsembleAuJournal)
{
    QVector<TxEnregistrementConfie> confies;
    for (const char* numero : {"ES-000007", "ES-000008"}) {
        TxEnregistrementConfie e;
        // Names the table, its key column and a fresh save key. The same key goes into
        // CLE_ENREGISTREMENT of the row inserted below, which is how the follow-up can find that
        // the save landed.
        e.Attente = {QStringLiteral("PIECES_STOCK"), QStringLiteral("ID_PIECE"), NouvelleCleEnregistrement()};
        e.Objet = TxObjet::L(QStringLiteral("entrée en stock"), true);
        e.CleVue = QStringLiteral("STOCKS.MOUVEMENTS.FICHE");
        Ecrire(QStringLiteral("INSERT INTO PIECES_STOCK (TYPE_PIECE, NUMERO, ETAT, CLE_ENREGISTREMENT) VALUES ('ENTSTK', ?, 'VALIDE', ?)"),
               {QString::fromLatin1(numero), e.Attente.Cle});
        confies << e;
    }
    // Both are handed over before the single check, so that they are announced together; a check
    // after each would be two announcements.
    for (const TxEnregistrementConfie& e : confies)
        TxSuiviEnregistrements::Confier(e);
    TxSuiviEnregistrements::Verifier();
    EXPECT_EQ(Bandeau(), QStringLiteral("L'entrée en stock ES-000008 a été enregistrée avant la coupure du serveur"));
    TZov_Lien* lien = FShell->bandeauConnexion->LienAction();
    ASSERT_TRUE(lien && lien->isVisibleTo(FShell->bandeauConnexion));
    // With two saves announced, one « Ouvrir » could not say which to open: the link carries the
    // journal and its count instead.
    EXPECT_EQ(lien->Texte(), QStringLiteral("Journal (2)"));
    FMessages.clear();
    // The handler is called directly. The journal opens as a modal box, which Boite notes, so its
    // text is the one entry in FMessages and must hold both numbers.
    lien->OnClick(lien);
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(QStringLiteral("ES-000007"))) << FMessages[0].toStdString();
    EXPECT_TRUE(FMessages[0].contains(QStringLiteral("ES-000008"))) << FMessages[0].toStdString();
}

} // namespace
