/*
 * Runs the modal dialog that records, changes, allocates, cancels or deletes a payment, for
 * clients and for suppliers. Charger reads the payment or prepares a new one, Creer builds the
 * window on it, and a loop then shows the dialog again until an operation succeeds or the person
 * leaves. TxDialogueReglement is the state shared by all these steps: the payment, its instalment
 * lines and the controls, with Fou choosing the supplier wording and data calls. Saves go through
 * a waiting object that deals with a lost server answer. Client payments can also be declared to
 * the invoicing platform, which happens once the dialog is closed.
 */
#include "screens/23-payments/Paiements.h"

#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "core/Reconnexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/payments/Banques.h"
#include "data/payments/Clotures.h"
#include "data/payments/EncaissementsFe.h"
#include "data/payments/FinancierFournisseurs.h"
#include "data/payments/MoyensPaiement.h"
#include "data/payments/Reglements.h"
#include "data/payments/ReglementsFournisseurs.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Registre.h"
#include "platform/rtl/JournalErreurs.h"

#include <QHash>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace zov {

namespace {

// The first two strings are more than rights: they are also the keys passed to SurDonneesChangees
// after a successful operation, so changing one changes which views are told.
const QString DroitReglements = QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS");
const QString DroitReglementsFournisseurs = QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS");
const QString DroitFacturation = QStringLiteral("VENTES.FACTURE_ELECTRONIQUE");

// Natures are compared without regard to case, so a stored "Remboursement" still matches the code
// "REMBOURSEMENT".
bool EstNature(const QString& nature, const char* code)
{
    return nature.compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

// The one party all the chosen instalments are owed by (a payment settles a
// single party's): 0 when none is left, they differ (said with autreTiers) or
// reading failed (said too).
int32_t TiersDesEcheances(const QVector<qint64>& echeances, TxEcheance (*lire)(qint64), const QString& autreTiers)
{
    // 0 stands for "no party met yet". The reader is passed as a function pointer so that client
    // and supplier instalments share this check. With instalments 7, 8 and 9, where 8 can no
    // longer be read and the others belong to party 12, the result is 12.
    int32_t tiers = 0;
    try {
        for (qint64 id : echeances) {
            const TxEcheance e = lire(id);
            // An instalment that no longer exists comes back without a positive Id; it is passed
            // over so that it cannot count as a different party.
            if (e.Id <= 0)
                continue;
            if (tiers == 0)
                tiers = e.IdTiers;
            else if (e.IdTiers != tiers) {
                Alerter(TxPhrase::DuProgramme(autreTiers));
                return 0;
            }
        }
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("échéances"))));
        return 0;
    }
    return tiers;
}

// One call of the entry: the payment, its lines and the controls. The
// supplier side shares it (Fou).
class TxDialogueReglement {
public:
    explicit TxDialogueReglement(bool fournisseur) : Fou(fournisseur) {}
    // Fixed for the life of the object: the lines, the controls and the data class called all
    // depend on it, so one dialog never changes side.
    const bool Fou;
    // The payment as loaded. The controls are not bound to it: typed values reach it only through
    // LireSaisie.
    TxReglement FR;
    // One line per instalment, whether this payment already covers it or it is merely open. Totals
    // and saves work on this whole list, not on the rows shown.
    QVector<TxLigneAPoser> FLignes;
    // Grid row to index in FLignes, rebuilt by Filtrer. A row number is therefore not an index in
    // FLignes as soon as a search hides something.
    QVector<int> FVue;
    // Du and Credit are filled by Charger for both sides; Declare and ADeclarer are filled by
    // SaisirReglement only and keep their initial value for a supplier.
    Monnaie Du, Credit, Declare, ADeclarer;
    bool AttenduParApi = false;
    bool AvecDeclarations = false;
    // Set when a new payment opens on given instalments. The amount is then already filled in, so
    // the dialog does not move the focus to it.
    bool Preselection = false;

    // Owns the window, and through Qt parenting the controls below, which are plain pointers: none
    // of them may be used after Form.reset().
    std::unique_ptr<TxFenetreDialogue> Form;
    TZov_Champ* FRecherche = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_ListeDeroulante* FLsNature = nullptr;
    TZov_Date* FDate = nullptr;
    TZov_Nombre* FMontant = nullptr;
    TZov_ListeDeroulante* FLsMoyen = nullptr;
    TZov_Champ* FChRef = nullptr;
    TZov_ListeDeroulante* FLsBanque = nullptr;
    TZov_Champ* FChNote = nullptr;
    TZov_Etiquette* FEtiTiers = nullptr;
    // Who pays or is paid, as the dialog names them.
    QString LibelleTiers;
    TZov_Etiquette* FEtiEtat = nullptr;
    TZov_Etiquette* FEtiPose = nullptr;

    // Worked out again from FR at each call, so replacing FR, as the wait does when it finds a
    // lost save, changes what the dialog allows without anything else to update.
    TxEtatReglement Etat() const { return EtatReglement(FR, Fou); }
    bool Nouveau() const { return !Etat().Existe; }

    void ChargerLignes(const QVector<qint64>& echeances);
    void Creer();
    void Filtrer();
    void MajResume();
    void Redessiner();
    // The field holds a double; rounding to the cent here lets the comparisons and subtractions
    // made with the posed amounts work on exact cents.
    Monnaie MontantTape() const { return AuCentime(Monnaie::DepuisDouble(FMontant->Valeur())); }
    void LireSaisie();
    // Goes through FVue and gives null for a row outside the current view, so callers test the
    // pointer before use. It points into FLignes and must not be kept across a reload.
    TxLigneAPoser* LigneDeRang(int rang) { return rang >= 0 && rang < FVue.size() ? &FLignes[FVue[rang]] : nullptr; }
    // A new payment that holds what a person did since it opened: a field
    // changed or an amount posed otherwise (the line search aside).
    bool Rempli() const;

    // State of the fields when the dialog was ready, against which Rempli looks for changes.
    QHash<QWidget*, QString> FAvant;
    // Posed amounts at the same moment, in the order of FLignes.
    QVector<Monnaie> FPosesAvant;
};

bool TxDialogueReglement::Rempli() const
{
    // An existing payment never counts as filled in, so closing it asks nothing even when its
    // fields were changed.
    if (!Nouveau() || !Form)
        return false;
    QVector<Monnaie> poses;
    for (const TxLigneAPoser& l : FLignes)
        poses << l.APoser;
    if (poses != FPosesAvant)
        return true;
    // The grid is taken out because its amounts were compared just above. The search box is given
    // its present text as its former one, so typing a search can never look like a change.
    QHash<QWidget*, QString> avant = FAvant;
    avant.remove(FTab);
    if (FRecherche)
        avant.insert(FRecherche, FRecherche->Texte());
    return SaisieChangee(Form.get(), avant);
}

// Builds the lines in three passes: what this payment already covers, then the party's other open
// instalments, then the amounts for the instalments asked for. FR must be loaded first, since its
// Id, party and state drive every pass.
void TxDialogueReglement::ChargerLignes(const QVector<qint64>& echeances)
{
    FLignes.clear();
    // Instalment id to position in FLignes. It prevents a second line for an instalment that is
    // both covered by this payment and still open.
    QHash<qint64, int> index;
    QHash<qint64, QString> references; // supplier's reference of each purchase document
    // The index is recorded before the line is appended, so the size of the list at that moment is
    // the position the line will take.
    auto ajouter = [&](const TxEcheance& e, Monnaie propre) {
        index.insert(e.Id, int(FLignes.size()));
        TxLigneAPoser l = LigneAPoser(e, propre);
        if (Fou) {
            // The supplier's reference is read once per document and kept: an invoice in three
            // instalments costs one query, not three. The COALESCE turns a missing reference into
            // an empty text.
            auto it = references.find(e.IdPiece);
            if (it == references.end())
                it = references.insert(e.IdPiece, TxConnexion::Instance().ScalaireChaine(
                                                      QStringLiteral("SELECT COALESCE(REFERENCE_FOURNISSEUR, '') FROM "
                                                                     "PIECES_ACHAT WHERE ID_PIECE = ?"),
                                                      {e.IdPiece}, QString()));
            l.Piece = LibelleLigneAPayer(e, *it);
        }
        FLignes << l;
    };
    if (Etat().Existe) {
        // Allocations hold only an instalment id and an amount, so the instalments are read apart.
        // The client side gets them in one call; the supplier side reads them one by one, the
        // contains test avoiding a second insertion.
        const QVector<TxAffectation> affectations = Fou ? TxReglementsFournisseurs::AffectationsDuReglement(FR.Id)
                                                        : TxReglements::AffectationsDuReglement(FR.Id);
        QHash<qint64, TxEcheance> payees;
        if (Fou) {
            for (const TxAffectation& a : affectations)
                if (!payees.contains(a.IdEcheance)) {
                    const TxEcheance e = TxEcheancierFournisseurs::Lire(a.IdEcheance);
                    if (e.Id > 0)
                        payees.insert(e.Id, e);
                }
        } else {
            for (const TxEcheance& e : TxEcheancier::DuReglement(FR.Id))
                payees.insert(e.Id, e);
        }
        for (const TxAffectation& a : affectations) {
            // An allocation whose instalment could not be found gets no line.
            const auto it = payees.constFind(a.IdEcheance);
            if (it == payees.cend())
                continue;
            const auto deja = index.constFind(a.IdEcheance);
            if (deja != index.cend()) {
                // Two allocations to one instalment make one line.
                TxLigneAPoser& l = FLignes[*deja];
                // With allocations of 40 and 30 on one instalment, the line was created with 40 as
                // its own. The 30 is now added, giving 70 owned and posed, and is taken off what
                // other payments settled, so the same money is not counted on both sides.
                l.Propre += a.Montant;
                l.APoser = l.Propre;
                l.RegleAutres -= a.Montant;
                continue;
            }
            ajouter(*it, a.Montant);
        }
    }
    // Open instalments come after the covered ones and start with nothing posed. A payment whose
    // credit is used up has nothing left to pose, so they are not offered.
    if (!Etat().CreditEpuise)
        for (const TxEcheance& e : Fou ? TxEcheancierFournisseurs::Ouvertes(FR.IdTiers) : TxEcheancier::Ouvertes(FR.IdTiers))
            if (!index.contains(e.Id))
                ajouter(e, Monnaie());
    // Runs last because it needs every line in place. Each instalment asked for is posed for all
    // that remains on it; an id without a line, for instance one settled meanwhile, is ignored.
    for (qint64 id : echeances) {
        const auto it = index.constFind(id);
        if (it != index.cend())
            FLignes[*it].APoser = FLignes[*it].Reste();
    }
    // FVue keeps positions in this list, so after any reload Filtrer has to run before the grid is
    // read.
    FLignes.squeeze();
}

// Builds the window from what Charger and the caller put in the object: Du, Credit, Declare,
// ADeclarer, Preselection and FR must be final before this call. The handlers capture this, so the
// object has to outlive the window.
void TxDialogueReglement::Creer()
{
    const TxEtatReglement etat = Etat();
    const TxBoutonsReglement boutons = BoutonsReglement(FR, AvecDeclarations, AttenduParApi, Fou);
    const QString titre = Fou ? (etat.Existe ? Format(Traduire("Règlement fournisseur %s"), {FR.Numero})
                                             : Traduire("Nouveau paiement à un fournisseur"))
                              : (etat.Existe ? Format(Traduire("Règlement %s"), {FR.Numero})
                                             : Traduire("Nouveau règlement"));
    Form.reset(CreerFenetreDialogue(titre, 940, 664));
    QWidget* f = Form.get();
    f->setObjectName(QStringLiteral("DialogueReglement"));

    // Kept in a member because the client save uses it again to name the payment while its answer
    // is awaited.
    LibelleTiers = TxReferences::LibelleTiers(FR.IdTiers);
    FEtiTiers = AjouterEtiquette(f,
                                 Format(Fou ? Traduire("%s  -  on lui doit %s €, crédit %s €")
                                            : Traduire("%s  -  doit %s €, crédit %s €"),
                                        {LibelleTiers, TexteMontantReglement(Du),
                                         TexteMontantReglement(Credit)}),
                                 20, 12, 900, TxRoleTexte::rtTitre);
    FEtiTiers->setObjectName(QStringLiteral("EtiTiers"));
    xPlacer(FEtiTiers, f, 20, 12, 900, 24);

    FLsNature = new TZov_ListeDeroulante(f);
    FLsNature->setObjectName(QStringLiteral("LsNature"));
    FLsNature->SetTitre(Traduire("Nature"));
    FLsNature->SetAvecVide(false);
    FLsNature->SetAvecCode(false);
    const char* premiere = Fou ? "DECAISSEMENT" : "ENCAISSEMENT";
    // A stored nature outside the two usual ones is added to the list first; otherwise ChoisirCode
    // would find no entry and the payment would not show its own nature.
    if (etat.Existe && !EstNature(FR.Nature, premiere) && !EstNature(FR.Nature, "REMBOURSEMENT"))
        FLsNature->Ajouter(FR.Nature, Fou ? FR.Nature : LibelleNatureReglement(FR.Nature));
    FLsNature->Ajouter(QLatin1String(premiere), Fou ? Traduire("Paiement") : Traduire("Encaissement"));
    FLsNature->Ajouter(QStringLiteral("REMBOURSEMENT"), Fou ? Traduire("Remboursement reçu") : Traduire("Remboursement"));
    FLsNature->ChoisirCode(FR.Nature);
    xPlacer(FLsNature, f, 20, 44, 170, 55);

    FDate = new TZov_Date(f);
    FDate->setObjectName(QStringLiteral("DtReglement"));
    FDate->SetTitre(Traduire("Date"));
    FDate->SetValeur(FR.DateReglement);
    xPlacer(FDate, f, 200, 44, 140, 55);

    FMontant = new TZov_Nombre(f);
    FMontant->setObjectName(QStringLiteral("NbMontant"));
    FMontant->SetTitre(Traduire("Montant"));
    FMontant->SetDecimales(2);
    // Negative amounts are accepted: a payment opened on credit notes can start from a total below
    // zero.
    FMontant->SetMinimum(-99999999);
    FMontant->SetMaximum(99999999);
    FMontant->SetUnite(QStringLiteral("€"));
    FMontant->SetValeur(FR.Montant.VersDouble());
    if (!Fou)
        FMontant->OnChange = [this](QObject*) { MajResume(); };
    xPlacer(FMontant, f, 350, 44, 150, 55);

    FLsMoyen = new TZov_ListeDeroulante(f);
    FLsMoyen->setObjectName(QStringLiteral("LsMoyen"));
    FLsMoyen->SetTitre(Traduire("Moyen de paiement"));
    // An empty choice exists only for a recorded payment that has no means; a new payment cannot
    // be put back to none.
    FLsMoyen->SetAvecVide(etat.Existe && FR.Moyen.isEmpty());
    FLsMoyen->SetAvecCode(false);
    // The payment's present means is passed to the query that fills the list, before that same
    // code is selected.
    for (const TxCodeLibelle& m : TxMoyensPaiement::Choix(FR.Moyen))
        FLsMoyen->Ajouter(m.Code, m.Libelle);
    FLsMoyen->ChoisirCode(FR.Moyen);
    xPlacer(FLsMoyen, f, 510, 44, 200, 55);

    FChRef = new TZov_Champ(f);
    FChRef->setObjectName(QStringLiteral("ChReference"));
    FChRef->SetTitre(Fou ? Traduire("Référence (n° de chèque)") : Traduire("Référence"));
    FChRef->SetLongueurMax(60);
    FChRef->SetTexte(FR.Reference);
    xPlacer(FChRef, f, 720, 44, 200, 55);

    FLsBanque = new TZov_ListeDeroulante(f);
    FLsBanque->setObjectName(QStringLiteral("LsBanque"));
    FLsBanque->SetTitre(Traduire("Banque"));
    FLsBanque->SetAvecCode(false);
    FLsBanque->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("banques")));
    for (const TxCodeLibelle& b : TxBanques::Choix())
        FLsBanque->Ajouter(b.Code, b.Libelle);
    // A payment without a bank has an id of 0 and leaves the list on its empty text.
    if (FR.IdBanque > 0)
        FLsBanque->ChoisirCode(QString::number(FR.IdBanque));
    xPlacer(FLsBanque, f, 20, 108, 320, 55);

    // Choosing a means brings its usual bank. The handler is set only after both lists have their
    // first value, so opening a payment cannot replace the bank it was recorded with.
    FLsMoyen->OnChange = [this](QObject*) {
        if (FLsBanque->LectureSeule())
            return;
        const int32_t banque = TxMoyensPaiement::Banque(FLsMoyen->Valeur());
        // A means without a bank, or with one that is not in the list, leaves the bank already
        // chosen untouched.
        if (banque > 0 && FLsBanque->IndexDuCode(QString::number(banque)) >= 0)
            FLsBanque->ChoisirCode(QString::number(banque));
    };

    FChNote = new TZov_Champ(f);
    FChNote->setObjectName(QStringLiteral("ChNote"));
    FChNote->SetTitre(Traduire("Note"));
    FChNote->SetLongueurMax(250);
    FChNote->SetTexte(FR.Note);
    xPlacer(FChNote, f, 350, 108, 570, 55);

    // The blocking reason and the name of the validating action are looked up only in the states
    // that display them.
    TxContexteEtatReglement contexte;
    if (etat.DansRemise)
        contexte.MotifBlocage = TxReglements::MotifBlocage(FR);
    if (etat.Fige)
        contexte.Geste = TxReglements::LibelleGeste(FR.GesteValidation);
    contexte.Declare = Declare;
    contexte.ADeclarer = ADeclarer;
    FEtiEtat = AjouterEtiquette(f, TexteEtatReglement(FR, contexte, Fou), 20, 170, 600, TxRoleTexte::rtFaible);
    FEtiEtat->setObjectName(QStringLiteral("EtiEtat"));
    FEtiEtat->SetMultiligne(true);
    xPlacer(FEtiEtat, f, 20, 170, 600, Fou ? 40 : 60);

    FRecherche = new TZov_Champ(f);
    FRecherche->setObjectName(QStringLiteral("ChRecherche"));
    FRecherche->Configurer(Traduire("Rechercher"), Traduire("Document, date, montant…"), GlypheLoupe, false);
    FRecherche->OnChange = [this](QObject*) { Filtrer(); };
    xPlacer(FRecherche, f, 640, 176, 280, 55);

    FTab = new TZov_Tableau(f);
    FTab->setObjectName(QStringLiteral("TabEcheances"));
    QVector<TxColonneTableau> colonnes{ColonneTableau(QStringLiteral("POSER"), QString(), 36, ceCase),
                                       ColonneTableau(QStringLiteral("PIECE"), Traduire("Document"), 250, ceFige),
                                       ColonneTableau(QStringLiteral("DATE"), Traduire("Date"), 90, ceFige),
                                       ColonneTableau(QStringLiteral("ECHEANCE"), Traduire("Échéance"), 90, ceFige),
                                       ColonneTableau(QStringLiteral("MONTANT"), Traduire("Montant"), 100, ceFige),
                                       ColonneTableau(QStringLiteral("DEJA"), Traduire("Déjà réglé"), 100, ceFige),
                                       ColonneTableau(QStringLiteral("RESTE"), Traduire("Reste"), 100, ceFige),
                                       ColonneTableau(QStringLiteral("APOSER"), Traduire("Posé"), 110, ceNombre)};
    // The cp constants are used as positions in this list, here and in the cell handlers, so a
    // column added or moved above must be matched in those constants.
    for (int c = cpMontant; c <= cpAPoser; ++c) {
        colonnes[c].Droite = true;
        colonnes[c].Decimales = 2;
    }
    FTab->DefinirColonnes(colonnes);
    FTab->SetLignesLibres(false);
    FTab->SetEntreeAvance(true);
    FTab->SetMessageVide(Fou ? Traduire("On ne doit rien à ce fournisseur : le paiement restera à son crédit.")
                             : Traduire("Ce client ne doit rien : le règlement restera à son crédit."));
    // Cells are read from the lines on demand; the grid is told only how many rows there are,
    // which is why changing a line must be followed by Redessiner.
    FTab->OnLireCellule = [this](QObject*, int l, int c) {
        const TxLigneAPoser* ligne = LigneDeRang(l);
        return ligne ? LireLigneAPoser(*ligne, c) : QString();
    };
    FTab->OnCelluleFigee = [this](QObject*, int l, int c) {
        const TxLigneAPoser* ligne = LigneDeRang(l);
        // Only the tick and the posed amount can be edited, and even these are locked when the
        // state of the payment or of the line forbids it.
        return !ligne || (c != cpPoser && c != cpAPoser) || LigneAPoserFigee(Etat(), *ligne);
    };
    FTab->OnEcrireCellule = [this](QObject*, int l, int c, const QString& valeur, QString& message) {
        TxLigneAPoser* ligne = LigneDeRang(l);
        if (!ligne || LigneAPoserFigee(Etat(), *ligne))
            return false;
        // The entry is tried on a copy, so a refused value leaves the real line as it was,
        // including any field changed before the refusal.
        TxLigneAPoser essai = *ligne;
        // A typed amount bounds what a tick poses: what the other lines leave of it.
        const Monnaie montant = MontantTape();
        // The second figure is what is left for this line. With 100 typed, 90 posed in all and 20
        // of it on this line, the others hold 70, so a tick may pose up to 100 - (90 - 20) = 30.
        // Without putting the line's own 20 back, it would be counted against itself.
        const TxApportReglement apport{montant, montant - (TotalPose(FLignes) - ligne->APoser)};
        if (!EcrireLigneAPoser(essai, c, valeur, message, &apport))
            return false;
        *ligne = essai;
        // One entry can change several columns of the row and the summary, so everything is
        // redrawn rather than the single cell.
        Redessiner();
        return true;
    };
    xPlacer(FTab, f, 20, 238, 900, 314);

    FEtiPose = AjouterEtiquette(f, QString(), 20, 568, 900, TxRoleTexte::rtCorps);
    FEtiPose->setObjectName(QStringLiteral("EtiPose"));
    xPlacer(FEtiPose, f, 20, 568, 900, 24);

    // The result given to the button is what the modal loop receives as the person's choice.
    // Buttons that work inside the dialog take 0 and act through OnClick instead.
    auto bouton = [f](const QString& nom, const QString& libelle, int x, int largeur, TxGenreBouton genre, int resultat) {
        TZov_Bouton* b = AjouterBouton(f, libelle, x, 600, largeur, genre);
        b->setObjectName(nom);
        b->SetModalResult(resultat);
        return b;
    };
    TZov_Bouton* proposer =
        bouton(QStringLiteral("BtProposer"), Traduire("Proposer"), 20, 110, TxGenreBouton::gbSecondaire, 0);
    proposer->OnClick = [this](QObject*) {
        if (Etat().Fige)
            return;
        // All lines are handed over, including those hidden by the search, together with the
        // amount as it is typed now rather than the one in FR.
        Proposer(FLignes, MontantTape());
        Redessiner();
    };
    TZov_Bouton* rien = bouton(QStringLiteral("BtRien"), Traduire("Rien"), 140, 80, TxGenreBouton::gbSecondaire, 0);
    rien->OnClick = [this](QObject*) {
        if (Etat().Fige)
            return;
        // Walks FLignes and not FVue, so a line hidden by the search is cleared too and cannot
        // stay posed unseen.
        for (TxLigneAPoser& l : FLignes)
            l.APoser = Monnaie();
        Redessiner();
    };
    if (boutons.Supprimer)
        bouton(QStringLiteral("BtSupprimer"), Traduire("Supprimer"), 240, 110, TxGenreBouton::gbDanger,
               mrSupprimerReglement);
    if (boutons.AnnulerReglement)
        bouton(QStringLiteral("BtAnnulerReglement"), Traduire("Annuler le règlement…"), 240, 190,
               TxGenreBouton::gbDanger, mrAnnulerReglement);
    bouton(QStringLiteral("BtFermer"), Traduire("Fermer"), Fou ? 690 : 520, 100, TxGenreBouton::gbSecondaire, mrCancel);
    if (boutons.Declarer)
        bouton(QStringLiteral("BtDeclarer"), boutons.LibelleDeclarer, 630, 170, TxGenreBouton::gbSecondaire,
               mrDeclarerReglement);
    TZov_Bouton* enregistrer = bouton(QStringLiteral("BtEnregistrer"), boutons.LibelleEnregistrer, 810, 110,
                                      TxGenreBouton::gbPrimaire, mrEnregistrerReglement);
    // The button stays visible when saving is not possible, so the layout does not move.
    enregistrer->setEnabled(boutons.EnregistrerActif);
    ToucheEnregistrer(enregistrer);

    // Locks the fields and the two buttons that rewrite the posed amounts. The grid is left out of
    // the list because OnCelluleFigee already decides cell by cell.
    if (etat.LectureSeule()) {
        for (TZov_ChampBase* c : std::initializer_list<TZov_ChampBase*>{FLsNature, FDate, FMontant, FLsMoyen, FChRef,
                                                                        FLsBanque, FChNote})
            c->SetLectureSeule(true);
        proposer->setEnabled(false);
        rien->setEnabled(false);
    } else if (!etat.Existe && !Preselection) {
        Form->OnMontre = [this] { FMontant->Focaliser(); };
    }
    // First filling of FVue and of the row count; until this call the grid has no rows.
    Filtrer();
    // What a closing without saving would drop is what changed since here.
    FAvant = EmpreintesSaisie(Form.get());
    // Taken after the preselection, so opening on an instalment of 120 records 120 as the starting
    // point: closing at once asks nothing, while unticking it makes 0 differ from 120 and brings
    // up the question.
    FPosesAvant.clear();
    for (const TxLigneAPoser& l : FLignes)
        FPosesAvant << l.APoser;
}

void TxDialogueReglement::Filtrer()
{
    // A search made only of spaces is trimmed to nothing and shows every line.
    const QString recherche = FRecherche ? Rogner(FRecherche->Texte()) : QString();
    FVue.clear();
    for (int i = 0; i < FLignes.size(); ++i)
        if (recherche.isEmpty() || ContientTexte(TexteRechercheLigne(FLignes[i]), recherche))
            FVue << i;
    // The search box gets its handler before the grid is created, hence the test.
    if (FTab)
        FTab->SetNbLignes(int(FVue.size()));
    Redessiner();
}

void TxDialogueReglement::MajResume()
{
    // The amount field can report a change before the summary label has been created; there is
    // nothing to write to until then. Nouveau() is asked each time because the wording depends on
    // whether the payment exists.
    if (FEtiPose)
        FEtiPose->SetTexte(ResumePose(FLignes, MontantTape(), Nouveau(), Fou));
}

void TxDialogueReglement::Redessiner()
{
    if (FTab)
        FTab->Rafraichir();
    MajResume();
}

// Copies every editable field into FR just before a full save. The Id, number and party are not
// touched, so they remain those of the loaded payment. It is not called when only the allocations
// may change.
void TxDialogueReglement::LireSaisie()
{
    FR.Nature = FLsNature->Valeur();
    FR.DateReglement = FDate->Valeur();
    FR.Montant = MontantTape();
    FR.Moyen = FLsMoyen->Valeur();
    FR.Reference = Rogner(FChRef->Texte());
    // The list stores the bank id as text; an empty choice converts to 0, which means no bank.
    FR.IdBanque = FLsBanque->Valeur().toInt();
    FR.Note = Rogner(FChNote->Texte());
}

} // namespace

bool ChoisirClient(int32_t& idTiers)
{
    // Cleared first, so a caller never finds its previous party after a cancelled choice.
    idTiers = 0;
    TxLigneChoix ligne;
    // UPPER is applied to the columns alone, so the text bound to :F has to arrive in capitals and
    // with its wildcards. The casts give the parameter the same width in all three comparisons,
    // whatever the column.
    const QString sql = QStringLiteral(
        "SELECT V.ID_TIERS, V.CODE, V.NOM, V.VILLE, V.CODE_POSTAL FROM V_CLIENTS V WHERE V.ACTIF AND (UPPER(V.CODE) LIKE "
        "CAST(:F AS VARCHAR(250)) OR UPPER(V.NOM) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.VILLE) LIKE CAST(:F AS "
        "VARCHAR(250))) ORDER BY V.NOM");
    if (!xChoisirParmiTiersColonnes(Traduire("Client"), sql,
                                    {Traduire("Code"), Traduire("Nom"), Traduire("Ville"), Traduire("Code postal")},
                                    {110, 260, 160, 90}, ligne, QString(), QStringLiteral("V"),
                                    TxReferences::TexteListeVide(QStringLiteral("clients")))
        || ligne.Id <= 0)
        return false;
    idTiers = ligne.Id;
    return true;
}

namespace {

// The payment read (or a new one for the party, chosen when not given) with
// its lines, what the party owes and its credit; false when it vanished, the
// right is missing or no party was chosen. Throws on a failed read.
template <class Reglements, class Echeancier>
bool Charger(TxDialogueReglement& d, int32_t idTiers, qint64 idReglement, const QVector<qint64>& echeances,
             const QString& droit, bool (*choisir)(int32_t&))
{
    // An existing payment takes its party from what is read; idTiers and choisir serve only for a
    // new one.
    if (idReglement > 0) {
        d.FR = Reglements::Lire(idReglement);
        if (!d.FR.Existant) {
            Alerter(TraduirePhrase("Ce règlement n'existe plus."));
            return false;
        }
    } else {
        // The right to create is asked before the party, so nobody picks a client only to be
        // refused afterwards.
        if (!ExigerDroit(droit, dCreer))
            return false;
        if (idTiers <= 0 && !choisir(idTiers))
            return false;
        d.FR = Reglements::Nouveau(idTiers);
        // Paying given instalments: the means follows their document's mode
        // (a cheque invoice proposes the cheque), not the party's usual one;
        // a mode naming no means leaves the party's.
        const QString usuel = d.FR.ModeReglement;
        // The first instalment that has a mode decides; the modes of the following ones are not
        // looked at.
        for (qint64 id : echeances) {
            const QString mode = Rogner(Echeancier::Lire(id).ModeReglement);
            if (!mode.isEmpty()) {
                d.FR.ModeReglement = mode;
                break;
            }
        }
        Reglements::CompleterMoyen(d.FR);
        // Suppose the party's usual mode is A and the instalment's is B. If B gives no means, the
        // mode goes back to A and the search is done again. When both are the same, a second try
        // could only give the same answer, so it is skipped.
        if (d.FR.Moyen.isEmpty() && d.FR.ModeReglement != usuel) {
            d.FR.ModeReglement = usuel;
            Reglements::CompleterMoyen(d.FR);
        }
    }
    // Comes after FR is complete, because the lines are read from its Id, party and state.
    d.ChargerLignes(echeances);
    d.Du = Echeancier::Du(d.FR.IdTiers);
    d.Credit = Reglements::Credit(d.FR.IdTiers);
    return true;
}

// The dialog's wait of a save whose answer was lost (the shared one of
// ui/forms/AttenteEnregistrement.h, its fields frozen): at the server's
// return the dialog closes by itself for the loop to ask; what it turned
// out to be is said in a box.
TxObjet ObjetReglement(const TxDialogueReglement& d)
{
    return d.Fou ? TxObjet::Le(Traduire("paiement")) : TxObjet::Le(Traduire("règlement"));
}

// Its handlers keep a reference to d, so d must live as long as the wait. It is built on the form,
// which therefore has to exist already: Creer comes first.
TxAttenteEnregistrement* AttenteDuDialogue(TxDialogueReglement& d)
{
    auto* a = new TxAttenteEnregistrement(d.Form.get());
    a->Objet = ObjetReglement(d);
    a->CleVue = d.Fou ? QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS") : QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS");
    a->FermerAuRetour(d.Form.get());
    a->OnPasAbouti = [a] { a->Dire(TxRechercheEnregistrement::TexteRetour(false)); };
    // The save did reach the server. FR is read again so that the dialog now works on a recorded
    // payment and a further save modifies it instead of creating a second one.
    a->OnAbouti = [a, &d](qint64 id) {
        try {
            d.FR = d.Fou ? TxReglementsFournisseurs::Lire(id) : TxReglements::Lire(id);
        } catch (const std::exception& e) {
            // A failed reading is only logged: FR keeps its former content, and the person is
            // still told that the save succeeded.
            JournaliserErreur(QStringLiteral("Lecture d'un règlement retrouvé"), MessageDe(e));
        }
        a->Dire(TxRechercheEnregistrement::TexteRetour(true, a->NommerAbouti(id)));
    };
    return a;
}

// The loop's first step: the dialog's choice, or -1 when it shows it again.
int ChoixAttendu(TxDialogueReglement& d, TxAttenteEnregistrement& attente, bool& fini)
{
    // The function given tells the wait which choices are saves; the others, such as deleting or
    // closing, are not.
    return attente.Choix(d.Form.get(), [](int choix) { return choix == mrEnregistrerReglement || choix == mrDeclarerReglement; },
                         fini);
}

// Closing a new payment that holds what a person did asks first: « Enregistrer »
// goes on as its button does, « Ne pas enregistrer » writes nothing, and
// Enter, « Annuler » or Escape give the dialog back; a save whose wait went
// to the session on the way out asks nothing more. The choice the loop goes
// on with, or -1 when it shows the dialog again.
int ChoixAvantFermeture(const TxDialogueReglement& d, const TxAttenteEnregistrement& attente, int choix, int enregistrer)
{
    // Everything but a plain closing passes through unchanged, including the -1 that asks for the
    // dialog again.
    if (choix != mrCancel || !d.Rempli() || attente.Confiee())
        return choix;
    const int r = ChoisirParmi(TxPhrase::DuProgramme(d.Fou ? Traduire("Ce paiement n'est pas enregistré. L'enregistrer avant de fermer ?")
                                     : Traduire("Ce règlement n'est pas enregistré. L'enregistrer avant de fermer ?")),
                               {Traduire("Enregistrer"), Traduire("Ne pas enregistrer"), Traduire("Annuler")},
                               TxGenreDialogue::gdQuestion, {}, 2);
    // Answer 0 becomes the save choice and then goes through the same checks as the button; 1
    // stays a closing; any other answer, a dismissed box included, returns to the dialog.
    return r == 0 ? enregistrer : r == 1 ? mrCancel : -1;
}

// What the button chosen in the dialog did not get done, for its box.
QString EchecDuChoix(int choix, const QString& numero)
{
    // Declaring falls under the last case, since what can fail inside the loop at that point is
    // the save that comes before the declaration.
    const QString operation = choix == mrAnnulerReglement     ? Traduire("L'annulation")
                              : choix == mrSupprimerReglement ? Traduire("La suppression")
                                                              : Traduire("L'enregistrement");
    return EchecDe(operation, TxObjet::Le(Traduire("règlement")).Suivi(Rogner(numero)));
}

} // namespace

bool SaisirReglement(int32_t idTiers, qint64 idReglement, const QVector<qint64>& echeances, const QString& droitDonne)
{
    // A caller may supply the right to check when it opens the dialog from another screen; an
    // empty one means the payments screen's own.
    const QString droit = droitDonne.isEmpty() ? DroitReglements : droitDonne;
    TxDialogueReglement d(false);
    try {
        if (!Charger<TxReglements, TxEcheancier>(d, idTiers, idReglement, echeances, droit, ChoisirClient))
            return false;
        if (d.Etat().Existe) {
            // Declarations concern recorded payments only. One declaration sent by the API is
            // enough to set AttenduParApi, while ADeclarer adds up all of them.
            const QVector<TxDeclarationEncaissement> declarations = TxEncaissementsFe::PourReglements({d.FR.Id});
            d.Declare = TxEncaissementsFe::DeclareSurReglement(d.FR.Id);
            d.AvecDeclarations = !declarations.isEmpty();
            for (const TxDeclarationEncaissement& x : declarations) {
                d.AttenduParApi = d.AttenduParApi || x.ParApi;
                d.ADeclarer += x.Montant;
            }
        } else if (!echeances.isEmpty()) {
            d.Preselection = true;
            // The amount starts as the sum of what the chosen instalments pose. An invoice of 30
            // with a credit note of -50 gives -20: money goes back to the client, so the nature
            // becomes a refund.
            d.FR.Montant = TotalPose(d.FLignes);
            if (d.FR.Montant < Monnaie())
                d.FR.Nature = QStringLiteral("REMBOURSEMENT");
        }
        d.Creer();
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::Le(Traduire("règlement"))));
        return false;
    }

    bool resultat = false;
    // Ids of payments to declare once the window is closed, 0 for none. The first is for a payment
    // whose allocations were changed, the second for the explicit declaration.
    qint64 declarerDiscret = 0, declarerTout = 0;
    TxAttenteEnregistrement& attente = *AttenteDuDialogue(d);
    for (;;) {
        bool fini = false;
        // The inner call shows the dialog and may set fini; the outer one then asks about unsaved
        // input. So fini has to be tested after this line, not before.
        const int choix = ChoixAvantFermeture(d, attente, ChoixAttendu(d, attente, fini), mrEnregistrerReglement);
        // The wait has settled the matter by itself: the payment counts as saved without going
        // through the save below.
        if (fini) {
            resultat = true;
            break;
        }
        if (choix < 0)
            continue;
        // Any other result, closing included, leaves the loop with resultat still false, so no
        // view is refreshed.
        if (choix != mrEnregistrerReglement && choix != mrDeclarerReglement && choix != mrSupprimerReglement
            && choix != mrAnnulerReglement)
            break;
        // An amount still being typed in a cell must be accepted into its line before the lines
        // are read; a refused one brings the dialog back. From here on, each continue does the
        // same.
        if (!d.FTab->ValiderSaisie())
            continue;
        // Taken before anything is written: the tests after the save still need to know whether
        // the payment was new when the button was pressed.
        const TxEtatReglement etat = d.Etat();
        try {
            if (choix == mrEnregistrerReglement || choix == mrDeclarerReglement) {
                if (choix == mrDeclarerReglement) {
                    if (!ExigerDroit(DroitFacturation, dValider))
                        continue;
                    const QString question =
                        d.AttenduParApi
                            ? Format(Traduire("Enregistrer le règlement %s et déclarer son encaissement à la plateforme ?"),
                                     {d.FR.Numero})
                            : Format(Traduire("Enregistrer le règlement %s et le marquer déclaré à la plateforme ? "
                                              "Déclarez d'abord son encaissement sur le portail de votre plateforme."),
                                     {d.FR.Numero});
                    if (!Confirmer(TxPhrase::DuProgramme(question + QStringLiteral("\r\n\r\n")
                                       + Traduire("Le règlement sera figé : il ne se modifiera plus et ne se supprimera plus.")),
                                   {}, TxGenreBouton::gbDanger))
                        continue;
                }
                // A frozen payment, or one in a remittance, keeps its own fields: only the way it
                // is spread over the instalments is written, and what the fields hold is not read.
                if (etat.Fige || etat.DansRemise) {
                    TxReglements::Affecter(d.FR.Id, PosesDesLignes(d.FLignes, true));
                    // Changed allocations can call for new declarations. With the declare button
                    // the request is noted further down instead, so the payment is not declared
                    // twice.
                    if (choix == mrEnregistrerReglement)
                        declarerDiscret = d.FR.Id;
                } else {
                    const DateHeure dateAvant = d.FR.DateReglement;
                    d.LireSaisie();
                    // New, or moved into a closed month: refused here, the
                    // form kept with what was typed.
                    if (!etat.Existe || d.FR.DateReglement != dateAvant) {
                        const QString refus = TxClotures::RefusMoisClos(d.FR.DateReglement);
                        if (!refus.isEmpty()) {
                            Alerter(TxPhrase::DuProgramme(refus));
                            d.FDate->Focaliser();
                            continue;
                        }
                    }
                    // Ticking an invoice of 80 and its credit note of -80 leaves nothing to
                    // collect. The two are then set against each other through CompenserPoses,
                    // which receives the party, the poses and the date but not the typed amount,
                    // hence the question when that amount is not zero.
                    if (!etat.Existe && LignesSAnnulent(d.FLignes)) {
                        if (!d.FR.Montant.EstNul()
                            && !Confirmer(Format(Traduire("Les lignes cochées s'annulent : l'avoir se pose sur la facture, "
                                                          "sans argent. Enregistrer une compensation ? Les %s € tapés ne "
                                                          "seront pas encaissés."),
                                                 {TexteMontantReglement(d.FR.Montant)}), {}, TxGenreBouton::gbPrimaire))
                            continue;
                        TxReglements::CompenserPoses(d.FR.IdTiers, PosesDesLignes(d.FLignes, false), d.FR.DateReglement);
                    } else {
                        // Named by whom and how much: two lost in one outage are told apart.
                        attente.Objet = ObjetAvecTiers(ObjetReglement(d), d.LibelleTiers, FormaterMontantSymbole(d.FR.Montant));
                        attente.Enregistrer([&](const QString& cle) {
                            // The key is placed on the payment before the write, so the write
                            // carries it and the record can be found again if the answer is lost.
                            d.FR.CleEnregistrement = cle;
                            if (etat.Existe)
                                TxReglements::Modifier(d.FR, PosesDesLignes(d.FLignes, false));
                            else
                                TxReglements::Enregistrer(d.FR, PosesDesLignes(d.FLignes, false));
                        });
                    }
                }
                if (choix == mrDeclarerReglement)
                    declarerTout = d.FR.Id;
                // The list of payments shows the new one as its current row.
                if (!etat.Existe && d.FR.Id > 0)
                    NoterEnregistrement(droit, QString::number(d.FR.Id), true);
            } else if (choix == mrAnnulerReglement) {
                if (!Confirmer(Format(Traduire("Annuler le règlement %s ? Une annulation ne se défait pas : ce qu'il payait "
                                               "redevient dû."),
                                      {d.FR.Numero}),
                               {}, TxGenreBouton::gbDanger))
                    continue;
                // Unlike deletion, cancelling leaves nothing to report here: the refreshed views
                // show the result.
                TxReglements::Annuler(d.FR.Id, QString(), DateHeure());
            } else {
                if (!ExigerDroit(droit, dSupprimer))
                    continue;
                if (!Confirmer(Format(Traduire("Supprimer le règlement %s ? Ce qu'il paie redevient dû ; le journal garde "
                                               "sa trace."),
                                      {d.FR.Numero}),
                               {}, TxGenreBouton::gbDanger))
                    continue;
                // Kept aside before the deletion, as the message shown afterwards still names the
                // payment.
                const QString numero = d.FR.Numero;
                // True means the row is gone; false means it was kept at zero because later
                // numbers exist in its series, so removing it would leave a gap.
                if (TxReglements::Supprimer(d.FR.Id, QString()))
                    Informer(Format(Traduire("Le règlement %s a disparu : c'était le dernier de sa série."), {numero}));
                else
                    Informer(Format(Traduire("Le règlement %s reste, à zéro : ce n'était pas le dernier de sa série."),
                                    {numero}));
            }
            // Reached only when the operation went through: a refusal goes back to the top of the
            // loop and an error goes to the handlers below, which keep the dialog and its input.
            resultat = true;
            break;
        } catch (const EValidationIncertaine& e) {
            attente.MontrerIncertain(e);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDuChoix(choix, d.FR.Numero));
        }
    }
    // The window goes before the declarations, so their messages do not appear over a finished
    // dialog. The wait was built on this window and must not be used after this point.
    d.Form.reset();
    if (declarerDiscret > 0)
        DeclarerEncaissements({declarerDiscret}, false);
    if (declarerTout > 0)
        DeclarerEncaissements({declarerTout}, true);
    if (resultat && SurDonneesChangees) {
        // Both the payments and the sales invoices are announced, since a payment also changes
        // what remains due on the invoices. The key is the constant, even when the caller gave
        // another right.
        SurDonneesChangees(DroitReglements);
        SurDonneesChangees(QStringLiteral("VENTES.FACTURES"));
    }
    return resultat;
}

bool ReglerEcheances(const QVector<qint64>& echeances, const QString& droit)
{
    if (echeances.isEmpty()) {
        Informer(TraduirePhrase("Choisissez d'abord une échéance."));
        return false;
    }
    const int32_t tiers = TiersDesEcheances(
        echeances, TxEcheancier::Lire,
        Traduire("Ces échéances ne sont pas dues par le même tiers : un règlement vient d'un seul."));
    // A payment id of 0 asks for a new payment. Without a common party nothing is opened, as
    // TiersDesEcheances has already said why when they differ or cannot be read.
    return tiers > 0 && SaisirReglement(tiers, 0, echeances, droit);
}

int DeclarerEncaissements(const QVector<qint64>& reglements, bool toutes)
{
    // Without the right it returns 0 straight away: this also runs after an ordinary save, where a
    // person who may not declare has done nothing wrong.
    if (!Autorise(DroitFacturation, dValider))
        return 0;
    QVector<TxDeclarationEncaissement> declarations;
    try {
        declarations = TxEncaissementsFe::PourReglements(reglements);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("encaissements à déclarer"))));
        return 0;
    }
    // Counts the successful declarations only, and is what the caller receives.
    int n = 0;
    QString erreurs;
    for (const TxDeclarationEncaissement& x : declarations) {
        // Unless all are asked for, only those that go through the API are handled; the others
        // wait for an explicit request.
        if (!x.ParApi && !toutes)
            continue;
        QString avis;
        // Each declaration has its own try, so one that fails does not stop the following ones. A
        // refusal and an exception both end up as text in avis.
        try {
            if (TxEncaissementsFe::Declarer(x, &avis)) {
                ++n;
                continue;
            }
        } catch (const std::exception& e) {
            avis = TexteException(e);
        }
        // Kept to go again: said with the failures, never counted.
        erreurs += QStringLiteral("\r\n")
            + Format(QStringLiteral("%s, %s : %s"), {x.NumeroPiece, TexteMontantReglement(x.Montant), avis});
    }
    // A single box is shown. With two successes and one failure the result is 2, but only the
    // failure is displayed. When there was nothing to do, it is said only for an explicit request.
    if (!erreurs.isEmpty())
        Alerter(TxPhrase::DuProgramme(Traduire("Le statut « Encaissée » n'a pas pu être déclaré à la plateforme pour :") + erreurs
                + QStringLiteral("\r\n\r\n")
                + Traduire("Il attend dans Ventes ▸ Facture électronique, « À déposer », ou se déclare depuis le "
                           "règlement.")));
    else if (n > 0)
        Informer(Format(TraduirePluriel(QStringLiteral("%d encaissement déclaré à la plateforme (statut 212), à la date de son "
                                                       "règlement. Le règlement déclaré est figé."),
                                        QStringLiteral("%d encaissements déclarés à la plateforme (statut 212), chacun à la date de son "
                                                       "règlement. Les règlements déclarés sont figés."),
                                        n),
                        {n}));
    else if (toutes)
        Informer(TraduirePhrase("Rien à déclarer : l'encaissement l'a déjà été, ou ses factures ne l'attendent plus."));
    return n;
}

// ----- Supplier side

bool ChoisirFournisseur(int32_t& idTiers)
{
    TxOptionsChoix options;
    return ChoisirFournisseur(idTiers, QString(), options);
}

// The options belong to the caller and are both completed here and read after the choice, so they
// carry back more than the id.
bool ChoisirFournisseur(int32_t& idTiers, const QString& texte, TxOptionsChoix& options)
{
    idTiers = 0;
    TxLigneChoix ligne;
    const QString sql = QStringLiteral(
        "SELECT V.ID_TIERS, V.CODE, V.NOM, V.VILLE, V.CODE_POSTAL FROM V_FOURNISSEURS V WHERE V.ACTIF AND (UPPER(V.CODE) "
        "LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.NOM) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.VILLE) LIKE CAST(:F AS "
        "VARCHAR(250))) ORDER BY V.NOM");
    // Both fields are overwritten at each call, so values the caller set in them do not count.
    options.SqlSelon = xSqlTiersSelon(sql, QStringLiteral("V"));
    options.TexteVide = TxReferences::TexteListeVide(QStringLiteral("fournisseurs"));
    if (!xChoisirAvecOptions(Traduire("Fournisseur"), sql,
                             {Traduire("Code"), Traduire("Nom"), Traduire("Ville"), Traduire("Code postal")},
                             {110, 260, 160, 90}, ligne, texte, options))
        return false;
    // A free answer is a success without a supplier: it returns true with idTiers at 0, so the
    // caller has to look at options.Libre before using the id.
    if (options.Libre)
        return true;
    if (ligne.Id <= 0)
        return false;
    idTiers = ligne.Id;
    return true;
}

bool SaisirReglementFournisseur(int32_t idTiers, qint64 idReglement, const QVector<qint64>& echeances,
                                const QString& droitDonne)
{
    const QString droit = droitDonne.isEmpty() ? DroitReglementsFournisseurs : droitDonne;
    TxDialogueReglement d(true);
    try {
        // ChoisirFournisseur has two overloads; the type of Charger's last parameter selects the
        // one that takes only the id.
        if (!Charger<TxReglementsFournisseurs, TxEcheancierFournisseurs>(d, idTiers, idReglement, echeances, droit,
                                                                          ChoisirFournisseur))
            return false;
        // Same start as for a client: the total of the chosen instalments becomes the amount, and
        // a total below zero turns the payment into a refund received. No declarations are loaded
        // on this side.
        if (!d.Etat().Existe && !echeances.isEmpty()) {
            d.Preselection = true;
            d.FR.Montant = TotalPose(d.FLignes);
            if (d.FR.Montant < Monnaie())
                d.FR.Nature = QStringLiteral("REMBOURSEMENT");
        }
        d.Creer();
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::Le(Traduire("règlement"))));
        return false;
    }

    bool resultat = false;
    TxAttenteEnregistrement& attente = *AttenteDuDialogue(d);
    for (;;) {
        bool fini = false;
        const int choix = ChoixAvantFermeture(d, attente, ChoixAttendu(d, attente, fini), mrEnregistrerReglement);
        if (fini) {
            resultat = true;
            break;
        }
        if (choix < 0)
            continue;
        // The declare choice is absent from this list, since nothing on the supplier side is
        // declared to the platform.
        if (choix != mrEnregistrerReglement && choix != mrSupprimerReglement && choix != mrAnnulerReglement)
            break;
        if (!d.FTab->ValiderSaisie())
            continue;
        const TxEtatReglement etat = d.Etat();
        try {
            if (choix == mrEnregistrerReglement) {
                // Once frozen, only the allocations can still be written; the fields are left
                // unread.
                if (etat.Fige) {
                    TxReglementsFournisseurs::Affecter(d.FR.Id, PosesDesLignes(d.FLignes, true));
                } else {
                    d.LireSaisie();
                    // The write runs inside the wait, which supplies the key. An uncertain outcome
                    // leaves as EValidationIncertaine and is caught below with the dialog still
                    // open.
                    attente.Enregistrer([&](const QString& cle) {
                        d.FR.CleEnregistrement = cle;
                        if (etat.Existe)
                            TxReglementsFournisseurs::Modifier(d.FR, PosesDesLignes(d.FLignes, false));
                        else
                            TxReglementsFournisseurs::Enregistrer(d.FR, PosesDesLignes(d.FLignes, false));
                    });
                }
            } else if (choix == mrAnnulerReglement) {
                if (!Confirmer(Format(Traduire("Annuler le règlement %s ? Une annulation ne se défait pas : ce qu'il payait "
                                               "redevient dû."),
                                      {d.FR.Numero}),
                               {}, TxGenreBouton::gbDanger))
                    continue;
                // Takes the same path as a deletion afterwards: the loop ends and the views are
                // refreshed.
                TxReglementsFournisseurs::Annuler(d.FR.Id, QString(), DateHeure());
            } else {
                if (!ExigerDroit(droit, dSupprimer))
                    continue;
                if (!Confirmer(Format(Traduire("Supprimer le règlement %s ? Ce qu'il paie redevient dû ; le journal garde "
                                               "sa trace."),
                                      {d.FR.Numero}),
                               {}, TxGenreBouton::gbDanger))
                    continue;
                TxReglementsFournisseurs::Supprimer(d.FR.Id);
            }
            resultat = true;
            break;
        } catch (const EValidationIncertaine& e) {
            attente.MontrerIncertain(e);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDuChoix(choix, d.FR.Numero));
        }
    }
    d.Form.reset();
    // SurDonneesChangees may be unset, hence the test. Purchase invoices are announced with the
    // payments because what is still owed on them has changed.
    if (resultat && SurDonneesChangees) {
        SurDonneesChangees(DroitReglementsFournisseurs);
        SurDonneesChangees(QStringLiteral("ACHATS.FACTURES"));
    }
    return resultat;
}

bool ReglerEcheancesFournisseur(const QVector<qint64>& echeances, const QString& droit)
{
    if (echeances.isEmpty()) {
        Informer(TraduirePhrase("Choisissez d'abord une échéance."));
        return false;
    }
    const int32_t tiers = TiersDesEcheances(
        echeances, TxEcheancierFournisseurs::Lire,
        Traduire("Ces échéances ne sont pas dues au même fournisseur : un paiement va à un seul."));
    // As on the client side, an id of 0 opens a new payment, here limited to instalments owed to
    // one supplier.
    return tiers > 0 && SaisirReglementFournisseur(tiers, 0, echeances, droit);
}

} // namespace zov
