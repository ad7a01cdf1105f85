// Received supplier invoices on screen: the list of those waiting to be
// matched, their intake from a file or from paper, and the matching that
// makes the validated supplier invoice.
#include "screens/24-banking/FacturesRecues.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "einvoice/FacturX.h"
#include "einvoice/LectureXml.h"
#include "data/reference/Fournisseurs.h"
#include "platform/rtl/Fichiers.h"
#include "screens/23-payments/Paiements.h"
#include "data/documents/ChargementPiece.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Fichier.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <memory>

namespace zov {

namespace {

// Amounts of this screen go through here, so a whole amount keeps its two decimals as well.
QString Montant(Monnaie m) { return FormaterDecimales(m, 2); }
// An empty date gives an empty text, so a document without a due date leaves its cell blank.
QString Jour(DateHeure d) { return d.EstVide() ? QString() : FormaterDateCourte(d.VersDate()); }
QString Quantite(double q) { return FormaterAuPlus(q, 4); }
// Two decimals at least, four at most, thousands grouped.
QString PrixAuPlus(Monnaie m)
{
    // Written with four decimals first, then shortened: 12.5000 becomes 12.50, 12.3450 becomes
    // 12.345 and 12.3456 stays as it is.
    QString t = FormaterDecimales(m, 4);
    // The bound of two passes is what protects the first two decimals: without it 12.0000 would
    // lose all its zeros and end on the bare separator.
    for (int i = 0; i < 2 && t.endsWith(u'0'); ++i)
        t.chop(1);
    return t;
}

// A column the user cannot type in. The two decimals are set for text columns too; a column of
// whole numbers, such as the line number in the matching dialog, puts Decimales back to 0
// afterwards.
TxColonneTableau Fige(const char* cle, const QString& titre, int largeur, bool droite)
{
    TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, ceFige);
    c.Decimales = 2;
    c.Droite = droite;
    return c;
}

// "." or "," as decimal separator, blanks dropped; empty reads 0.
bool LireQuantite(const QString& v, double& q)
{
    // Reads amounts, quantities and prices alike for both editable tables. The sign is not checked
    // here, and the value left in q after a false return must not be used.
    QString t = Rogner(v);
    t.remove(u' ');
    // The no-break space and the narrow no-break space are common thousands separators in French,
    // so a number pasted or retyped with its grouping is read as well as one typed with plain
    // spaces.
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    if (t.isEmpty()) {
        q = 0;
        return true;
    }
    t.replace(u',', u'.');
    bool ok = false;
    q = t.toDouble(&ok);
    return ok && std::isfinite(q);
}

} // namespace

// Shared by the list and by the title of the matching dialog. The electronic case is decided
// first; the presence of a file only separates the two kinds of paper.
QString xOrigineFactureRecue(const TxFactureRecue& f)
{
    if (f.EstFE())
        return Format(Traduire("Facture électronique %s"), {f.Format});
    return f.AvecFichier ? Traduire("Papier, PDF joint") : Traduire("Papier");
}

// ----- The list ------------------------------------------------------------------------------

TxDialogueFacturesRecues::TxDialogueFacturesRecues(TxFenetreDialogue* form, int32_t idFournisseur)
    : QObject(form), FForm(form), FIdFournisseur(idFournisseur)
{
}

// The case numbers are the positions of the columns given to DefinirColonnes in
// CreerDialogueFacturesRecues: a column added or moved there must be added or moved here. A row
// out of range reads as empty.
QString TxDialogueFacturesRecues::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    const TxFactureRecue& f = FLignes[r];
    switch (c) {
    case 0: return f.CodeTiers;
    case 1: return f.NomTiers;
    case 2: return f.Reference;
    case 3: return Jour(f.DateDocument);
    case 4: return Jour(f.DateEcheance);
    case 5: return Montant(f.TotalTtc);
    case 6: return xOrigineFactureRecue(f);
    case 7: return f.Note;
    default: return {};
    }
}

// Replaces the rows by what is still waiting, for one supplier or as AFacturer understands the
// given id. Row numbers taken before this call no longer mean anything; the actions therefore
// carry the invoice id.
void TxDialogueFacturesRecues::Charger()
{
    FLignes = TxFacturesRecues::AFacturer(FIdFournisseur);
    FTab->SetNbLignes(int(FLignes.size()));
    FTab->Rafraichir();
}

// Gives the id of the selected invoice rather than its row, since an id survives a reload. With no
// valid row it tells the user and leaves id untouched, so callers just return.
bool TxDialogueFacturesRecues::Courante(qint64& id) const
{
    const int l = FTab->LigneCourante();
    if (l < 0 || l >= FLignes.size()) {
        Informer(TraduirePhrase("Choisissez d'abord une facture reçue dans la liste."));
        return false;
    }
    id = FLignes[l].Id;
    return true;
}

QString TxDialogueFacturesRecues::TexteManques(const QStringList& manques)
{
    // Only the first eight: the original file keeps the rest.
    const QString tiret = QStringLiteral("\n- ");
    // The separator is put once by hand before the first item, then between the items by join, so
    // each of them starts its own dashed line. A list shorter than eight is taken whole.
    return Traduire("Lue et gardée telle quelle. Ce que le logiciel n'a pas repris du fichier (l'original le garde) :") + tiret
           + manques.mid(0, 8).join(tiret);
}

// The whole intake of one file: bounded read, parsing, supplier, save, reload, then matching.
// Nothing is stored before the supplier is known, so giving up on that choice leaves no received
// invoice behind.
bool TxDialogueFacturesRecues::LireFichier(const QString& chemin)
{
    // The extension decides which size bound applies, whatever its case: a name not ending in .pdf
    // gets the XML bound.
    const bool pdf = chemin.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    const qint64 plafond = pdf ? PlafondFluxFacturX : PlafondLectureXml;
    // Never more than the bound, and never a device or a pipe.
    const TxLectureBornee lu = LireFichierBorne(chemin, plafond);
    // The two outcomes with a message of their own are handled before the general test on Lu(),
    // which catches the rest; after it the bytes can be used.
    if (lu.Issue == ilTropGros) {
        // Shifting by 20 bits turns bytes into units of 1,048,576: a bound of 10,485,760 is shown
        // as 10.
        Alerter(Format(Traduire("Ce fichier fait plus de %s Mo : il n'est pas lu."), {QString::number(plafond >> 20)}));
        return false;
    }
    if (lu.Issue == ilIllisible) {
        AfficherErreur(Format(Traduire("Le fichier n'a pas pu être lu : %s"), {lu.Raison}));
        return false;
    }
    if (!lu.Lu()) {
        Alerter(TxPhrase::DuProgramme(MessageLectureBornee(lu, QFileInfo(chemin).fileName(), plafond)));
        return false;
    }
    const QByteArray& octets = lu.Octets;
    TxFactureRecue f;
    try {
        f = TxFacturesRecues::DepuisFichier(octets, QFileInfo(chemin).fileName());
        // The parser leaves no valid supplier id when it cannot identify the seller. The user then
        // chooses or creates one, and the import goes on with the same parsed document.
        if (f.IdTiers <= 0) {
            Informer(TraduirePhrase("Le fournisseur de cette facture n'est pas reconnu par son SIREN ni par son numéro de TVA : "
                              "choisissez-le, ou créez sa fiche d'après la facture (« Créer sa fiche… »)."));
            int32_t id = FIdFournisseur;
            if (!xFournisseurDuDocument(f, id) || id <= 0)
                return false;
            // A blank invoice is built just to obtain the code and name that go with the id. Three
            // fields are copied from it, so the reference, dates, amounts and lines read from the
            // file stay in f.
            const TxFactureRecue n = TxFacturesRecues::Nouvelle(id);
            f.IdTiers = n.IdTiers;
            f.CodeTiers = n.CodeTiers;
            f.NomTiers = n.NomTiers;
        }
        // The code below looks the row up and starts the matching with f.Id, so it relies on the
        // save filling in that id.
        TxFacturesRecues::Enregistrer(f);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'import"), TxObjet::Le(Format(Traduire("fichier %s"), {QFileInfo(chemin).fileName()}))));
        return false;
    }
    // Shown after the save because the text says the document has been kept. It is a notice and
    // does not stop the intake.
    if (!f.Manques.isEmpty())
        Informer(TxPhrase::DuProgramme(TexteManques(f.Manques)));
    // The reload has to come before the search: the new invoice is not in the rows loaded earlier.
    // If the list does not hold it, the selection is not moved and the matching still opens, since
    // it works from the id.
    Charger();
    for (int l = 0; l < FLignes.size(); ++l)
        if (FLignes[l].Id == f.Id)
            FTab->AllerA(l, 0, true);
    // What was just read is matched at once.
    Pointer(f.Id);
    // True means read and stored, even when the user then cancels the matching; the invoice in
    // that case stays among those waiting.
    return true;
}

void TxDialogueFacturesRecues::ClicFichier()
{
    // The right is checked before the file dialog, so a user without it is not made to choose a
    // file for nothing.
    if (!ExigerDroit(QStringLiteral("ACHATS.FACTURES"), dCreer))
        return;
    QString chemin;
    if (!DemanderFichierOuvrir(FForm, Traduire("Le fichier de la facture électronique"),
                               Traduire("Factures électroniques (*.xml;*.pdf)|*.xml;*.pdf|Tous les fichiers|*.*"), chemin))
        return;
    LireFichier(chemin);
}

void TxDialogueFacturesRecues::ClicPapier()
{
    if (!ExigerDroit(QStringLiteral("ACHATS.FACTURES"), dCreer))
        return;
    // Starts from a blank invoice for the supplier the list was opened on. It is not stored here:
    // cancelling the entry dialog leaves nothing to undo, and the list is reloaded only after a
    // save.
    TxFactureRecue f = TxFacturesRecues::Nouvelle(FIdFournisseur);
    if (xSaisirFactureRecue(f))
        Charger();
}

void TxDialogueFacturesRecues::ClicModifier()
{
    qint64 id = 0;
    if (!Courante(id))
        return;
    TxFactureRecue f;
    try {
        // Reads the record again instead of editing the row of the list, which is only as recent
        // as the last Charger.
        f = TxFacturesRecues::Lire(id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::La(Traduire("facture reçue"))));
        return;
    }
    if (xSaisirFactureRecue(f))
        Charger();
}

void TxDialogueFacturesRecues::ClicSupprimer()
{
    qint64 id = 0;
    if (!Courante(id))
        return;
    if (!ExigerDroit(QStringLiteral("ACHATS.FACTURES"), dSupprimer))
        return;
    // The label is taken now because both the question and the error message need it, and because
    // Charger replaces FLignes. Courante has just checked that the current row exists.
    const QString libelle = FLignes[FTab->LigneCourante()].Libelle();
    if (!Confirmer(Format(Traduire("Supprimer la facture reçue %s ?"), {libelle}), {}, TxGenreBouton::gbDanger))
        return;
    try {
        TxFacturesRecues::Supprimer(id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La suppression"), TxObjet::La(Format(Traduire("facture reçue %s"), {libelle}))));
        return;
    }
    // Reached only after a successful deletion; a refusal shows its error and leaves the rows as
    // they were.
    Charger();
}

void TxDialogueFacturesRecues::ClicVoir()
{
    qint64 id = 0;
    if (Courante(id))
        xVoirDocumentRecu(id);
}

// Works from the id alone and reads the file back from storage, so the list, the entry dialog and
// the matching dialog can share it. A file joined but not yet saved cannot be shown this way.
void xVoirDocumentRecu(qint64 id)
{
    QString nom;
    QByteArray contenu;
    try {
        contenu = TxFacturesRecues::LireFichier(id, nom);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Le(Traduire("document joint"))));
        return;
    }
    // No content is a normal case for an invoice entered from paper, so it gives a notice and not
    // an error.
    if (contenu.isEmpty()) {
        Informer(TraduirePhrase("Aucun document n'est joint à cette facture reçue."));
        return;
    }
    // The stored name comes from outside: cleaned, written in the private
    // folder, owner-only and never executable, then handed to the desktop.
    const QString propre = xNomDeFichier(Rogner(nom).isEmpty() ? QStringLiteral("facture-recue.pdf") : nom);
    try {
        // The id in the name keeps apart two invoices whose files are both called facture.pdf. The
        // id is substituted first and the outside name last: in the other order, a name containing
        // "%1" would have the id written inside it.
        const QString chemin = EcrireFichierPrive(DossierPrive(QStringLiteral("factures-recues")),
                                                  QStringLiteral("Zov-%1-%2").arg(id).arg(propre), contenu);
        OuvrirAvecLeBureau(chemin);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::Le(Traduire("document joint"))));
    }
}

// Opens the matching and closes the list only if a supplier invoice came out of it. Called by the
// button, by a double click and straight after an import.
void TxDialogueFacturesRecues::Pointer(qint64 id)
{
    const qint64 piece = xPointerFactureRecue(id);
    // Zero covers a cancelled dialog, a missing right, a failed read and an invoice already
    // matched. The list is reloaded in each case, as its rows may be out of date.
    if (piece <= 0) {
        Charger();
        return;
    }
    // The id is stored before the form closes, because ChoisirFactureRecue reads it as soon as the
    // modal call returns mrOk.
    FIdPiece = piece;
    FForm->done(mrOk);
}

void TxDialogueFacturesRecues::ClicPointer()
{
    qint64 id = 0;
    if (Courante(id))
        Pointer(id);
}

TxFenetreDialogue* CreerDialogueFacturesRecues(int32_t idFournisseur, TxDialogueFacturesRecues*& etat)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Factures reçues à pointer"), 1100, 620);
    // The state object is a child of the form and is freed with it. The callbacks below can
    // therefore hold the bare pointer, and etat must not be used or deleted once the form is gone.
    auto* d = new TxDialogueFacturesRecues(f, idFournisseur);
    etat = d;
    QWidget* c = f;
    AjouterEtiquette(c,
                     Traduire("Le document du fournisseur ne se modifie pas : il se pointe contre ses bons de réception et ses "
                              "commandes, et la facture fournisseur en sort. Saisissez un papier, ou ouvrez le fichier d'une "
                              "facture électronique."),
                     20, 12, 1060, TxRoleTexte::rtFaible);
    d->FTab = xPlacer(new TZov_Tableau, c, 20, 104, 1060, 396);
    d->FTab->setObjectName(QStringLiteral("Recues"));
    d->FTab->SetLignesLibres(false);
    d->FTab->SetLectureSeule(true);
    d->FTab->SetMessageVide(Traduire("Aucune facture reçue à pointer."));
    d->FTab->DefinirColonnes({Fige("FOURNISSEUR", Traduire("Fournisseur"), 110, false), Fige("NOM", Traduire("Nom"), 220, false),
                              Fige("REFERENCE", Traduire("Référence"), 140, false), Fige("DATE", Traduire("Date"), 100, false),
                              Fige("ECHEANCE", Traduire("Échéance"), 100, false), Fige("TTC", Traduire("TTC"), 110, true),
                              Fige("ORIGINE", Traduire("Document"), 170, false), Fige("NOTE", Traduire("Note"), 160, false)});
    d->FTab->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCellule(r, col); };
    d->FTab->OnDoubleClic = [d](QObject*) { d->ClicPointer(); };
    // One row per button, with its place and the method it calls. The methods must have the same
    // signature, without parameters, to fit the member pointer.
    struct TxAction {
        const char* Nom;
        const char* Libelle;
        int X, Y, Largeur;
        void (TxDialogueFacturesRecues::*Clic)();
        TxGenreBouton Genre;
    };
    const TxAction actions[] = {
        {"Papier", "Saisir un document papier…", 20, 60, 240, &TxDialogueFacturesRecues::ClicPapier, TxGenreBouton::gbPrimaire},
        {"Fichier", "Ouvrir un fichier de facture…", 270, 60, 250, &TxDialogueFacturesRecues::ClicFichier,
         TxGenreBouton::gbSecondaire},
        {"Modifier", "Modifier…", 20, 516, 120, &TxDialogueFacturesRecues::ClicModifier, TxGenreBouton::gbSecondaire},
        {"Supprimer", "Supprimer", 150, 516, 120, &TxDialogueFacturesRecues::ClicSupprimer, TxGenreBouton::gbDanger},
        {"Voir", "Voir le document", 280, 516, 170, &TxDialogueFacturesRecues::ClicVoir, TxGenreBouton::gbSecondaire},
        {"Pointer", "Pointer…", 880, 564, 200, &TxDialogueFacturesRecues::ClicPointer, TxGenreBouton::gbPrimaire},
    };
    for (const TxAction& a : actions) {
        // The captions hold accents and an ellipsis, hence UTF-8; the object names are plain ASCII
        // and serve to find the buttons, so they are not translated.
        TZov_Bouton* b = AjouterBouton(c, Traduire(QString::fromUtf8(a.Libelle)), a.X, a.Y, a.Largeur, a.Genre);
        b->setObjectName(QString::fromLatin1(a.Nom));
        // The member pointer is copied for the callback: the actions array is local and gone once
        // this function returns, long before a click.
        auto clic = a.Clic;
        b->OnClick = [d, clic](QObject*) { (d->*clic)(); };
    }
    TZov_Bouton* fermer = AjouterBouton(c, Traduire("Fermer"), 760, 564, 110, TxGenreBouton::gbSecondaire);
    fermer->setObjectName(QStringLiteral("Fermer"));
    fermer->SetModalResult(mrCancel);
    // Comes last because it sizes and repaints FTab, which must already have its columns and its
    // read callback.
    d->Charger();
    return f;
}

qint64 ChoisirFactureRecue(int32_t idFournisseur)
{
    if (!ExigerDroit(QStringLiteral("ACHATS.FACTURES"), dCreer))
        return 0;
    // Set by the builder below. The object belongs to the form, so FIdPiece is read in the return
    // expression while the unique_ptr still holds that form.
    TxDialogueFacturesRecues* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFacturesRecues(idFournisseur, d));
    // Closed any other way than by a created supplier invoice: nothing to open.
    return MontrerModal(f.get()) == mrOk ? d->FIdPiece : 0;
}

// ----- Paper entry ---------------------------------------------------------------------------

TxDialogueSaisie::TxDialogueSaisie(TxFenetreDialogue* form, const TxFactureRecue& facture)
    : QObject(form), FForm(form), FF(facture)
{
    // The active rates, highest first, then those of the invoice no longer active.
    QVector<double> taux;
    {
        // A rate without a value reads as 0, and DISTINCT merges it with a true zero rate, so the
        // table shows a single 0 % row.
        auto q = Connexion().Requete(QStringLiteral("SELECT DISTINCT COALESCE(TAUX, 0) FROM TVA WHERE ACTIF ORDER BY 1 DESC"));
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            taux << q->Champ(0).Double();
    }
    // A rate of the invoice that is no longer active needs its own row: Collecter rebuilds the VAT
    // rows from FTva, so without it the amounts at that rate would vanish at the next save.
    for (const TxTvaRecue& t : FF.Tva) {
        bool connu = false;
        for (double x : taux)
            connu = connu || std::fabs(x - t.Taux) < 0.0001;
        if (!connu)
            taux << t.Taux;
    }
    // Each rate gets a row, filled from the invoice when it has that rate and left at zero
    // otherwise. Rates are doubles, so they are compared within 0.0001 and not for equality.
    for (double x : taux) {
        TxTvaRecue r{x, Monnaie(), Monnaie()};
        for (const TxTvaRecue& t : FF.Tva)
            if (std::fabs(t.Taux - x) < 0.0001) {
                r.Base = t.Base;
                r.Montant = t.Montant;
            }
        FTva << r;
    }
}

// True for an electronic invoice and for one that has already made its supplier invoice. The
// cells, the checks of the save and the read-only state of the fields follow this one test; the
// note escapes it.
bool TxDialogueSaisie::Figee() const { return FF.EstFE() || FF.Facturee(); }

QString TxDialogueSaisie::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FTva.size())
        return {};
    const TxTvaRecue& t = FTva[r];
    switch (c) {
    case 0: return FormaterAuPlus(t.Taux, 2) + QStringLiteral(" %");
    case 1: return t.Base.EstNul() ? QString() : Montant(t.Base);
    // The VAT stays blank only when the base is zero too. A base of 100 at 0 % therefore shows
    // 0.00 of VAT, while a rate nobody filled in shows nothing.
    case 2: return t.Base.EstNul() && t.Montant.EstNul() ? QString() : Montant(t.Montant);
    default: return {};
    }
}

bool TxDialogueSaisie::EcrireCellule(int r, int c, const QString& v, QString& message)
{
    // Refused without a message: a row out of range, a frozen invoice, or the rate column, which
    // comes from the rates loaded at opening.
    if (r < 0 || r >= FTva.size() || Figee() || (c != 1 && c != 2))
        return false;
    double x = 0;
    // An emptied cell reads as 0 and is accepted, which is how an amount typed at the wrong rate
    // is taken away.
    if (!LireQuantite(v, x)) {
        message = Traduire("Un montant est attendu.");
        return false;
    }
    TxTvaRecue& t = FTva[r];
    if (c == 1) {
        // Typing a base proposes its VAT, worked out from the rounded base: 33.33 at 5.5 % gives
        // 1.83315, kept as 1.83. It replaces a VAT typed earlier, so a correction of the VAT comes
        // after the base.
        t.Base = TxFacturesRecues::AuCentime(x);
        t.Montant = TxFacturesRecues::AuCentime(t.Base.VersDouble() * t.Taux / 100);
    } else {
        // The VAT typed is kept as the document states it and the base does not move, so a cent of
        // rounding difference with the supplier can be entered.
        t.Montant = TxFacturesRecues::AuCentime(x);
    }
    FTab->Rafraichir();
    Recalculer();
    return true;
}

// Adds the rows up in Monnaie and shows the sums in the two read-only fields. The total with tax
// is left alone: it is the figure typed from the document, not a result.
void TxDialogueSaisie::Recalculer()
{
    Monnaie ht, tva;
    for (const TxTvaRecue& t : FTva) {
        ht += t.Base;
        tva += t.Montant;
    }
    FNbHt->SetValeur(ht.VersDouble());
    FNbTva->SetValeur(tva.VersDouble());
}

void TxDialogueSaisie::AfficherDocument()
{
    FEtiPdf->SetTexte(FF.AvecFichier ? Format(Traduire("Document joint : %s"), {FF.NomFichier}) : Traduire("Aucun document joint."));
    FBtJoindre->setEnabled(!FF.EstFE());
    // The viewer reads the stored file by id, so the button is off for an invoice not yet saved
    // and for a file just joined or replaced, which storage does not hold yet.
    FBtVoir->setEnabled(FF.AvecFichier && FF.Id > 0 && !FF.FichierChange);
    // The original of an electronic invoice can be viewed but neither replaced nor removed, hence
    // the same test on EstFE here and for joining.
    FBtRetirer->setEnabled(FF.AvecFichier && !FF.EstFE());
}

// Asks for the supplier, searching first by the seller's name from the document. The chooser has
// an extra entry that leads to the creation of the record. A cancelled choice returns false and
// leaves idFournisseur as it was.
bool xFournisseurDuDocument(const TxFactureRecue& facture, int32_t& idFournisseur)
{
    TxOptionsChoix options;
    options.LibelleLibre = Traduire("Créer sa fiche…");
    int32_t id = 0;
    if (!ChoisirFournisseur(id, Rogner(facture.Vendeur.Nom), options))
        return false;
    // The free entry is tested before the id, because taking it means that no existing supplier
    // was picked.
    if (options.Libre)
        return xCreerFournisseurDuVendeur(facture.Vendeur, idFournisseur);
    if (id <= 0)
        return false;
    idFournisseur = id;
    return true;
}

TxFenetreDialogue* CreerDialogueFournisseurDuVendeur(const TxFePartie& vendeur)
{
    TxFicheTiers tiers;
    TxExtFournisseur ext;
    TxFacturesRecues::FournisseurDuVendeur(vendeur, tiers, ext);
    // When no main billing address is marked the index is negative, and the maximum brings it back
    // to the first address. At least one address must exist. xCreerFournisseurDuVendeur picks the
    // address the same way, so the one shown is the one saved.
    const TxAdresseTiers& a = tiers.Adresses[std::max(0, tiers.IndexFacturationPrincipale())];
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Nouveau fournisseur"), 560, 440);
    AjouterEtiquette(f, Traduire("D'après la facture reçue. Vérifiez, complétez au besoin : le reste se règle ensuite sur la "
                                 "fiche du fournisseur."),
                     20, 12, 520, TxRoleTexte::rtFaible);
    // The object names given here are the keys by which xCreerFournisseurDuVendeur reads the
    // fields back; a name changed on one side only would read as an empty text.
    const auto champ = [f](const char* nom, const QString& titre, int x, int y, int largeur, int longueur, const QString& texte) {
        auto* c = xPlacer(new TZov_Champ, f, x, y, largeur, 55);
        c->setObjectName(QString::fromLatin1(nom));
        c->SetTitre(titre);
        c->SetLongueurMax(longueur);
        c->SetTexte(texte);
        return c;
    };
    TZov_Champ* nom = champ("Nom", Traduire("Nom / Raison sociale"), 20, 60, 520, 120, a.Nom);
    nom->SetObligatoire(true);
    champ("Identifiant", Traduire("SIRET ou SIREN"), 20, 126, 250, 40, tiers.Identifiant);
    champ("NumeroTva", Traduire("N° TVA intracom."), 290, 126, 250, 30, tiers.NumeroTva)->SetMajuscules(true);
    auto* adresse = xPlacer(new TZov_Memo, f, 20, 192, 520, 88);
    adresse->setObjectName(QStringLiteral("Adresse"));
    adresse->SetTitre(Traduire("Adresse"));
    adresse->SetTexte(a.Adresse);
    champ("CodePostal", Traduire("Code postal"), 20, 292, 140, 10, a.CodePostal);
    champ("Ville", Traduire("Ville"), 180, 292, 360, 80, a.Ville);
    AjouterBouton(f, Traduire("Annuler"), 250, 376, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    TZov_Bouton* creer = ToucheEnregistrer(AjouterBouton(f, Traduire("Créer la fiche"), 370, 376, 170, TxGenreBouton::gbPrimaire));
    creer->setObjectName(QStringLiteral("Creer"));
    creer->SetModalResult(mrOk);
    f->SetTag(mrOk);
    f->OnMontre = [nom] { nom->Focaliser(); };
    return f;
}

bool xCreerFournisseurDuVendeur(const TxFePartie& vendeur, int32_t& idFournisseur)
{
    // This is the right on suppliers, separate from the one on purchase invoices checked when the
    // import started.
    if (!ExigerDroit(QStringLiteral("TIERS.FOURNISSEURS"), dCreer))
        return false;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFournisseurDuVendeur(vendeur));
    // Looks for a single-line field first, then for a memo, since the address is the one
    // multi-line control. An unknown name gives an empty text and no error.
    const auto texte = [&f](const char* nom) -> QString {
        if (auto* c = f->findChild<TZov_Champ*>(QString::fromLatin1(nom)))
            return Rogner(c->Texte());
        if (auto* m = f->findChild<TZov_Memo*>(QString::fromLatin1(nom)))
            return Rogner(m->Texte());
        return {};
    };
    // The same form is shown again after a missing name or a failed save, so what the user typed
    // is still there. The loop ends on a cancel or once the save has gone through.
    for (;;) {
        if (MontrerModal(f.get()) != mrOk)
            return false;
        if (texte("Nom").isEmpty()) {
            Alerter(TraduirePhrase("Le nom du fournisseur est obligatoire."));
            continue;
        }
        TxFicheTiers tiers;
        TxExtFournisseur ext;
        // The record is built afresh from the seller at each attempt, then the fields of the
        // dialog are written over it. Whatever the dialog does not show thus keeps the value drawn
        // from the document.
        TxFacturesRecues::FournisseurDuVendeur(vendeur, tiers, ext);
        TxAdresseTiers& a = tiers.Adresses[std::max(0, tiers.IndexFacturationPrincipale())];
        a.Nom = texte("Nom");
        a.Adresse = texte("Adresse");
        a.CodePostal = texte("CodePostal");
        a.Ville = texte("Ville");
        // Identifiers are often printed in groups: "123 456 789" is stored as "123456789".
        tiers.Identifiant = SansBlancs(texte("Identifiant"));
        tiers.NumeroTva = SansBlancs(texte("NumeroTva")).toUpper();
        try {
            idFournisseur = TxFournisseurs::Enregistrer(tiers, ext);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::Le(Traduire("fournisseur"))));
            continue;
        }
        // The callback is optional and is tested before the call. It is reached only after a save
        // that raised no exception.
        if (SurDonneesChangees)
            SurDonneesChangees(QStringLiteral("TIERS.FOURNISSEURS"));
        return idFournisseur > 0;
    }
}

void TxDialogueSaisie::ChoisirLeFournisseur()
{
    int32_t id = FF.IdTiers;
    if (!ChoisirFournisseur(id) || id <= 0)
        return;
    // Only the three supplier fields are taken from the blank invoice, so a reference, a date or a
    // file already entered survives a change of supplier.
    const TxFactureRecue n = TxFacturesRecues::Nouvelle(id);
    FF.IdTiers = n.IdTiers;
    FF.CodeTiers = n.CodeTiers;
    FF.NomTiers = n.NomTiers;
    FEtiFou->SetTexte(TexteFournisseur());
}

QString TxDialogueSaisie::TexteFournisseur() const
{
    if (FF.IdTiers <= 0)
        return Traduire("Fournisseur : à choisir");
    return Format(Traduire("Fournisseur : %s - %s"), {FF.CodeTiers, FF.NomTiers});
}

// Reads the file into FF without storing it; the save does that. When the read fails, the document
// joined before stays in place.
void TxDialogueSaisie::Joindre(const QString& chemin)
{
    // The joined document is a PDF: the Factur-X bound holds for it too.
    TxLectureBornee lu = LireFichierBorne(chemin, PlafondFluxFacturX);
    if (lu.Issue == ilIllisible) {
        AfficherErreur(Format(Traduire("Le fichier n'a pas pu être lu : %s"), {lu.Raison}));
        return;
    }
    if (!lu.Lu()) {
        Alerter(TxPhrase::DuProgramme(MessageLectureBornee(lu, QFileInfo(chemin).fileName(), PlafondFluxFacturX)));
        return;
    }
    // The bytes are moved, not copied, as the file may be large; lu.Octets must not be read after
    // this.
    FF.Fichier = std::move(lu.Octets);
    FF.NomFichier = QFileInfo(chemin).fileName().left(255);
    FF.Format = QStringLiteral("PDF");
    // Marks the file as different from the stored one, which also switches off the viewer button
    // until the invoice is saved and opened again.
    FF.FichierChange = true;
    FF.AvecFichier = true;
    AfficherDocument();
}

void TxDialogueSaisie::Retirer()
{
    FF.Fichier.clear();
    FF.NomFichier.clear();
    FF.Format.clear();
    // Removing the document counts as a change just like joining one: the flag is set although
    // there is no content left.
    FF.FichierChange = true;
    FF.AvecFichier = false;
    AfficherDocument();
}

// Copies the controls into FF. It overwrites the previous values, so Enregistrer takes a copy
// beforehand to go back to.
void TxDialogueSaisie::Collecter()
{
    FF.Note = Rogner(FChNote->Texte());
    // For an electronic invoice the note is the only thing taken from the screen: reference,
    // dates, VAT and totals stay exactly as they were read from the document.
    if (FF.EstFE())
        return;
    FF.Reference = Rogner(FChRef->Texte());
    FF.DateDocument = FDtDoc->Valeur();
    FF.DateEcheance = FDtEch->Valeur();
    // The table has a row for each rate, so the empty ones are dropped here. A row with VAT but no
    // base is kept, and so is a base at 0 %.
    FF.Tva.clear();
    for (const TxTvaRecue& t : FTva)
        if (!t.Base.EstNul() || !t.Montant.EstNul())
            FF.Tva << t;
    FF.TotalHt = TxFacturesRecues::AuCentime(FNbHt->Valeur());
    FF.TotalTva = TxFacturesRecues::AuCentime(FNbTva->Valeur());
    FF.TotalTtc = TxFacturesRecues::AuCentime(FNbTtc->Valeur());
}

bool TxDialogueSaisie::Enregistrer()
{
    // The cell still being typed has to be accepted first, so that its value reaches FTva before
    // Collecter reads it. A refused cell stops the save.
    if (!FTab->ValiderSaisie())
        return false;
    // Copy of the invoice before the screen is read into it. A refusal by Verifier or a failed
    // save puts it back, so FF does not keep values that were not stored.
    const TxFactureRecue avant = FF;
    Collecter();
    // A frozen invoice skips the checks, since its note is the one field the user can change.
    if (!Figee()) {
        const QString refus = TxFacturesRecues::Verifier(FF);
        if (!refus.isEmpty()) {
            FF = avant;
            Alerter(TxPhrase::DuProgramme(refus));
            return false;
        }
    }
    try {
        TxFacturesRecues::Enregistrer(FF);
    } catch (const std::exception& e) {
        FF = avant;
        MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::La(Traduire("facture reçue"))));
        return false;
    }
    // Closes only after the save succeeded; xSaisirFactureRecue takes mrOk as the proof that FF is
    // stored.
    FForm->done(mrOk);
    return true;
}

// Builds one dialog for three situations: a paper invoice to enter, one already matched and an
// electronic one. The last two are frozen except for the note. The caller owns the form, and etat
// lives inside it.
TxFenetreDialogue* CreerDialogueFactureRecue(const TxFactureRecue& facture, TxDialogueSaisie*& etat)
{
    const bool fe = facture.EstFE();
    TxFenetreDialogue* f = CreerFenetreDialogue(fe ? Traduire("Facture reçue électronique") : Traduire("Facture reçue sur papier"), 760, 640);
    auto* d = new TxDialogueSaisie(f, facture);
    etat = d;
    const bool figee = d->Figee();
    QWidget* c = f;
    d->FEtiFou = AjouterEtiquette(c, d->TexteFournisseur(), 20, 16, 460, TxRoleTexte::rtTitre);
    d->FEtiFou->setObjectName(QStringLiteral("Fournisseur"));
    TZov_Bouton* choisir = AjouterBouton(c, Traduire("Choisir le fournisseur…"), 500, 12, 240, TxGenreBouton::gbSecondaire);
    choisir->setObjectName(QStringLiteral("ChoisirFournisseur"));
    // The supplier can be chosen only while entering a new paper invoice; once stored, or when it
    // comes from an electronic file, it is fixed.
    choisir->setEnabled(facture.Id == 0 && !fe);
    choisir->OnClick = [d](QObject*) { d->ChoisirLeFournisseur(); };
    d->FChRef = xPlacer(new TZov_Champ, c, 20, 56, 300, 55);
    d->FChRef->setObjectName(QStringLiteral("Reference"));
    d->FChRef->SetTitre(Traduire("Référence (son numéro de facture)"));
    d->FChRef->SetLongueurMax(35);
    d->FChRef->SetTexte(facture.Reference);
    d->FDtDoc = xPlacer(new TZov_Date, c, 340, 56, 180, 55);
    d->FDtDoc->setObjectName(QStringLiteral("DateDocument"));
    d->FDtDoc->SetTitre(Traduire("Date du document"));
    d->FDtDoc->SetValeur(facture.DateDocument);
    d->FDtEch = xPlacer(new TZov_Date, c, 540, 56, 200, 55);
    d->FDtEch->setObjectName(QStringLiteral("DateEcheance"));
    d->FDtEch->SetTitre(Traduire("Échéance du document"));
    d->FDtEch->SetValeur(facture.DateEcheance);
    AjouterEtiquette(c, Traduire("La TVA par taux, telle que le document la dit : la base HT, puis la TVA (proposée, retouchable)."), 20,
                     124, 720, TxRoleTexte::rtFaible);
    d->FTab = xPlacer(new TZov_Tableau, c, 20, 150, 420, 200);
    d->FTab->setObjectName(QStringLiteral("Tva"));
    d->FTab->SetLignesLibres(false);
    // The two amount columns are created fixed or numeric according to the frozen state.
    // EcrireCellule tests the same state again before writing.
    TxColonneTableau base = ColonneTableau(QStringLiteral("BASE"), Traduire("Base HT"), 150, figee ? ceFige : ceNombre);
    base.Decimales = 2;
    base.Droite = true;
    TxColonneTableau montant = ColonneTableau(QStringLiteral("TVA"), Traduire("TVA"), 140, figee ? ceFige : ceNombre);
    montant.Decimales = 2;
    montant.Droite = true;
    d->FTab->DefinirColonnes({Fige("TAUX", Traduire("Taux"), 90, true), base, montant});
    d->FTab->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCellule(r, col); };
    d->FTab->OnEcrireCellule = [d](QObject*, int r, int col, const QString& v, QString& m) { return d->EcrireCellule(r, col, v, m); };
    d->FTab->SetNbLignes(int(d->FTva.size()));
    auto nombre = [c](const char* nom, const QString& titre, int y, double valeur) {
        auto* n = xPlacer(new TZov_Nombre, c, 470, y, 270, 55);
        n->setObjectName(QString::fromLatin1(nom));
        n->SetTitre(titre);
        n->SetDecimales(2);
        // The range goes below zero so that negative totals can be entered and shown.
        n->SetMinimum(-999999999);
        n->SetMaximum(999999999);
        n->SetValeur(valeur);
        return n;
    };
    d->FNbHt = nombre("TotalHt", Traduire("Total HT"), 150, 0);
    d->FNbHt->SetLectureSeule(true);
    d->FNbTva = nombre("TotalTva", Traduire("Total TVA"), 214, 0);
    d->FNbTva->SetLectureSeule(true);
    d->FNbTtc = nombre("TotalTtc", Traduire("Total TTC du document"), 278, facture.TotalTtc.VersDouble());
    // Needs both total fields, which is why it follows their creation.
    d->Recalculer();
    // A stored invoice shows its own totals, whatever its VAT rows say.
    if (facture.Id > 0) {
        // This must come after Recalculer, which has just written the sums of the rows. The stored
        // totals stay on screen until a VAT cell is edited, when the sums take their place.
        d->FNbHt->SetValeur(facture.TotalHt.VersDouble());
        d->FNbTva->SetValeur(facture.TotalTva.VersDouble());
    }
    d->FEtiPdf = AjouterEtiquette(c, QString(), 20, 372, 720, TxRoleTexte::rtCorps);
    d->FBtJoindre = AjouterBouton(c, Traduire("Joindre le PDF…"), 20, 402, 180, TxGenreBouton::gbSecondaire);
    d->FBtJoindre->setObjectName(QStringLiteral("Joindre"));
    d->FBtJoindre->OnClick = [d, f](QObject*) {
        QString chemin;
        if (DemanderFichierOuvrir(f, Traduire("Le document du fournisseur"), Traduire("PDF (*.pdf)|*.pdf|Tous les fichiers|*.*"), chemin))
            d->Joindre(chemin);
    };
    d->FBtVoir = AjouterBouton(c, Traduire("Voir le document"), 210, 402, 170, TxGenreBouton::gbSecondaire);
    d->FBtVoir->setObjectName(QStringLiteral("Voir"));
    // The id is read from the state at the time of the click, not captured when the dialog is
    // built.
    d->FBtVoir->OnClick = [d](QObject*) { xVoirDocumentRecu(d->FF.Id); };
    d->FBtRetirer = AjouterBouton(c, Traduire("Retirer"), 390, 402, 110, TxGenreBouton::gbSecondaire);
    d->FBtRetirer->setObjectName(QStringLiteral("Retirer"));
    d->FBtRetirer->OnClick = [d](QObject*) { d->Retirer(); };
    // Sets the text and the three buttons together, so it can only run once the label and the
    // buttons exist.
    d->AfficherDocument();
    d->FChNote = xPlacer(new TZov_Champ, c, 20, 450, 720, 55);
    d->FChNote->setObjectName(QStringLiteral("Note"));
    d->FChNote->SetTitre(Traduire("Note"));
    d->FChNote->SetLongueurMax(250);
    d->FChNote->SetTexte(facture.Note);
    if (fe)
        AjouterEtiquette(c, Traduire("L'original du fournisseur, gardé tel quel : seule la note se change."), 20, 520, 720,
                         TxRoleTexte::rtFaible);
    else if (facture.Facturee())
        AjouterEtiquette(c, Format(Traduire("Elle a fait la facture fournisseur %s : seule la note se change."), {facture.NumeroPiece}),
                         20, 520, 720, TxRoleTexte::rtFaible);
    if (figee) {
        d->FChRef->SetLectureSeule(true);
        d->FDtDoc->SetLectureSeule(true);
        d->FDtEch->SetLectureSeule(true);
        d->FNbTtc->SetLectureSeule(true);
        d->FTab->SetLectureSeule(true);
    }
    TZov_Bouton* annuler = AjouterBouton(c, Traduire("Annuler"), 510, 584, 110, TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* enregistrer = ToucheEnregistrer(AjouterBouton(c, Traduire("Enregistrer"), 630, 584, 110, TxGenreBouton::gbPrimaire));
    enregistrer->setObjectName(QStringLiteral("Enregistrer"));
    // The button has no modal result of its own: Enregistrer closes the form when it succeeds, and
    // a refusal leaves the dialog open with its values.
    enregistrer->OnClick = [d](QObject*) { d->Enregistrer(); };
    DemanderAvantAbandon(f);
    return f;
}

// The caller's invoice is replaced only after a save, by a copy taken while the form still holds
// the state. A cancel leaves it unchanged.
bool xSaisirFactureRecue(TxFactureRecue& facture)
{
    TxDialogueSaisie* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFactureRecue(facture, d));
    if (MontrerModal(f.get()) != mrOk)
        return false;
    facture = d->FF;
    return true;
}

// ----- Matching ------------------------------------------------------------------------------

TxDialoguePointage::TxDialoguePointage(TxFenetreDialogue* form, const TxFactureRecue& facture)
    : QObject(form), FForm(form), FFacture(facture)
{
}

namespace {

// Column numbers of the matching table, in the order given to DefinirColonnes in
// CreerDialoguePointage. The reading, writing and freezing of the cells rely on them, so the two
// orders must change together.
enum { ptPris, ptOrigine, ptRef, ptLibelle, ptReste, ptQte, ptPrix, ptMontant };

// A direct row came with the invoice itself: it has no receipt or order behind it, hence no
// remaining quantity to show or to respect.
bool Directe(const TxLignePointage& l) { return l.Source == QLatin1String("DIRECTE"); }


// The rate of the received VAT row with the largest base; 0 when none.
double TauxPrincipal(const TxFactureRecue& f)
{
    double taux = 0;
    double plus = 0;
    for (const TxTvaRecue& t : f.Tva) {
        // Absolute value, so that negative bases compete too: with -100 at 20 % and 40 at 5.5 %,
        // the answer is 20.
        const double base = std::fabs(t.Base.VersDouble());
        // The strict comparison keeps the first of two equal bases and never selects a row whose
        // base is zero.
        if (base > plus) {
            plus = base;
            taux = t.Taux;
        }
    }
    return taux;
}

} // namespace

QString TxDialoguePointage::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    const TxLignePointage& l = FLignes[r];
    const bool directe = Directe(l);
    switch (c) {
    // The tick box has no state of its own: it shows whether something is taken on the row, so a
    // quantity typed directly can change it as well.
    case ptPris: return l.Prise_() ? QStringLiteral("1") : QString();
    case ptOrigine:
        if (directe)
            return Traduire("Reçue avec la facture");
        // Any source other than BON or DIRECTE is worded as an order; a new kind of source would
        // need its own case here.
        return Format(l.Source == QLatin1String("BON") ? Traduire("Bon %s du %s") : Traduire("Commande %s du %s"),
                      {l.NumeroPiece, Jour(l.DatePiece)});
    case ptRef: return l.Reference;
    case ptLibelle: return l.Libelle;
    case ptReste: return directe ? QString() : Quantite(l.Reste);
    // Quantity and amount are blank on a row that is not taken, while the price stays visible, so
    // it can be compared with the document before ticking.
    case ptQte: return l.Prise_() ? Quantite(l.Prise) : QString();
    case ptPrix: return PrixAuPlus(l.Prix);
    case ptMontant: return l.Prise_() ? Montant(l.MontantHt()) : QString();
    default: return {};
    }
}

// Asked by the table for each cell. Tick, quantity and price are open on all rows; the label is
// open only on a direct row without an article, because the other labels come from an article, a
// receipt or an order.
bool TxDialoguePointage::CelluleFigee(int r, int c) const
{
    if (c == ptPris || c == ptQte || c == ptPrix)
        return false;
    if (c == ptLibelle && r >= 0 && r < FLignes.size())
        return !(Directe(FLignes[r]) && FLignes[r].IdArticle == 0);
    return true;
}

bool TxDialoguePointage::EcrireCellule(int r, int c, const QString& v, QString& message)
{
    if (r < 0 || r >= FLignes.size())
        return false;
    TxLignePointage& l = FLignes[r];
    const bool directe = Directe(l);
    if (c == ptPris) {
        const bool coche = !v.isEmpty() && v != QLatin1String("0");
        // Ticking takes the whole remaining quantity, or 1 on a direct row; unticking puts 0. A
        // partial quantity typed earlier is therefore lost when the box is unticked and ticked
        // again.
        l.Prise = coche ? (directe ? 1.0 : l.Reste) : 0;
    } else if (c == ptLibelle) {
        if (CelluleFigee(r, c))
            return false;
        l.Libelle = Rogner(v).left(250);
    } else if (c == ptQte) {
        double q = 0;
        if (!LireQuantite(v, q)) {
            message = Traduire("Une quantité est attendue.");
            return false;
        }
        // The margin is half of the fourth decimal, the last one displayed. With 3.33336 remaining
        // the table shows 3.3334; typing that exceeds the remainder by 0.00004 and is still
        // accepted.
        if (!directe && q > l.Reste + 0.00005) {
            message = Format(Traduire("Il en reste %s à facturer sur cette ligne."), {Quantite(l.Reste)});
            return false;
        }
        l.Prise = q;
    } else if (c == ptPrix) {
        double p = 0;
        if (!LireQuantite(v, p)) {
            message = Traduire("Un prix est attendu.");
            return false;
        }
        l.Prix = Monnaie::DepuisDouble(p);
    } else {
        return false;
    }
    // One changed cell moves the row's amount, the state of the document lines and the gap, so
    // everything is redrawn and not just the cell.
    Rafraichir();
    return true;
}

void TxDialoguePointage::Rafraichir()
{
    FTab->SetNbLignes(int(FLignes.size()));
    FTab->Rafraichir();
    // The document table exists only when the received invoice has lines. Its state column is
    // computed from the rows ticked below, so it is repainted with them.
    if (FTabDoc)
        FTabDoc->Rafraichir();
    AfficherEcart();
}

// Adds up the rows taken for one document line, as several can cover it: a line of 10 delivered in
// two receipts of 6 and 4 gives 10. Rows not taken are left out.
double TxDialoguePointage::QuantitePointee(int32_t ordre) const
{
    double q = 0;
    for (const TxLignePointage& l : FLignes)
        if (l.Prise_() && l.LigneDocument == ordre)
            q += l.Prise;
    return q;
}

QString TxDialoguePointage::LireCelluleDocument(int r, int c) const
{
    if (r < 0 || r >= FFacture.Lignes.size())
        return {};
    const TxLigneDocument& l = FFacture.Lignes[r];
    switch (c) {
    // The number shown is the document's own line number, the same that QuantitePointee looks for;
    // it need not be the row number plus one.
    case 0: return QString::number(l.Ordre);
    case 1: return l.Reference;
    case 2: return l.Designation;
    case 3: return Quantite(l.Quantite);
    case 4: return PrixAuPlus(Monnaie::DepuisDouble(l.PrixNet));
    case 5: return Montant(l.MontantHt);
    case 6: return FormaterAuPlus(l.TauxTva, 2) + QStringLiteral(" %");
    case 7:
        // Only quantities are compared, within half of the fourth decimal. For a document line of
        // 10, rows of 6 and 4 make it matched, and 6 alone leaves it to be explained; a price
        // difference shows in the gap instead.
        return std::fabs(QuantitePointee(l.Ordre) - l.Quantite) <= 0.00005 ? Traduire("pointée") : Traduire("à expliquer");
    default: return {};
    }
}

// Document minus matched, before tax. 120.00 against 100.00 gives 20.00, something still to be
// matched; 100.00 against 110.00 gives -10.00, too much taken.
Monnaie TxDialoguePointage::Ecart() const { return FFacture.TotalHt - TxFacturesRecues::TotalPointe(FLignes); }

// Half a cent is the limit, in either direction: a gap of one cent counts and must be justified at
// creation.
bool TxDialoguePointage::SansEcart() const { return std::fabs(Ecart().VersDouble()) < 0.005; }

QString TxDialoguePointage::Resume() const
{
    const Monnaie pointe = TxFacturesRecues::TotalPointe(FLignes);
    if (SansEcart())
        return Format(Traduire("Pointé %s HT - le document %s HT : aucun écart. La TVA (%s) et le TTC (%s) sont ceux du document."),
                      {Montant(pointe), Montant(FFacture.TotalHt), Montant(FFacture.TotalTva), Montant(FFacture.TotalTtc)});
    return Format(Traduire("Pointé %s HT - le document %s HT : écart de %s. Pointez ce qui manque, ou acceptez l'écart avec son "
                           "motif à la création."),
                  {Montant(pointe), Montant(FFacture.TotalHt), Montant(Ecart())});
}

void TxDialoguePointage::AfficherEcart() { FEtiEcart->SetTexte(Resume()); }

void TxDialoguePointage::AjouterArticle()
{
    // Finishes the cell being typed before a row is added, since the addition redraws the table.
    if (!FTab->ValiderSaisie())
        return;
    // The article chooser is a callback supplied from elsewhere. When it is not set, the user gets
    // a message and the rows do not change.
    if (!SurChoisirArticle) {
        ActionABrancher(Traduire("Choisir un article"));
        return;
    }
    int32_t id = 0;
    if (!SurChoisirArticle(id, QString(), QString(), Traduire("Un article reçu avec la facture")) || id <= 0)
        return;
    try {
        // The row is added only if it could be built: an exception leaves FLignes as it was.
        FLignes.push_back(TxFacturesRecues::LigneDirecte(FFacture.IdTiers, id));
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ajout"), TxObjet::L(Traduire("article"))));
        return;
    }
    Rafraichir();
}

void TxDialoguePointage::AjouterTexte()
{
    if (!FTab->ValiderSaisie())
        return;
    TxLignePointage l;
    l.Source = QStringLiteral("DIRECTE");
    l.Libelle = Traduire("Ligne du document");
    l.Prise = 1;
    // Measured before the new row joins the list, so it is the gap that this row is meant to fill.
    const Monnaie ecart = Ecart();
    // With a quantity of 1, the price is the gap itself: 120.00 on the document and 100.00 matched
    // propose 20.00, which closes it. When too much is already matched the price starts at 0 and
    // the user types it.
    l.Prix = ecart.VersDouble() > 0 ? ecart : Monnaie();
    // A text row has no article to give it a VAT rate, so it starts with the rate that carries the
    // largest base of the document.
    l.TauxTva = TauxPrincipal(FFacture);
    FLignes.push_back(l);
    Rafraichir();
}

void TxDialoguePointage::Creer()
{
    // A booking whose answer was lost is asked first: never a second invoice.
    if (!FAttente->AvantEnregistrement() || !FTab->ValiderSaisie())
        return;
    QString motif;
    // A gap does not forbid the creation but needs a reason. Cancelling the question, or answering
    // with blanks alone, returns to the matching with nothing created. Without a gap the reason
    // stays empty.
    if (!SansEcart()) {
        if (!SaisirTexte(Traduire("Accepter l'écart"),
                         Format(Traduire("Le pointé et le document diffèrent de %s HT. Le motif de l'écart accepté (une ligne "
                                         "d'écart sera ajoutée) :"),
                                {Montant(Ecart())}),
                         motif, 200))
            return;
        motif = Rogner(motif);
        if (motif.isEmpty())
            return;
    }
    // The uncertain case has its own handler, placed before the general one because the first that
    // matches wins. It must not be shown as a plain failure: the invoice may exist.
    try {
        FAttente->Enregistrer([&](const QString& cle) { FIdPiece = TxFacturesRecues::CreerFacture(FFacture.Id, FLignes, motif, cle); });
    } catch (const EValidationIncertaine& e) {
        // The dialog waits, frozen, for the server to tell.
        FAttente->MontrerIncertain(e);
        // The form stays open and FIdPiece is not set here; if the invoice proves to exist, the
        // callback given to AttenteDeDialogue receives its id.
        return;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La création"), TxObjet::La(Traduire("facture fournisseur"))));
        return;
    }
    // Matching uses up lines of receipts and orders as well as creating an invoice, so the three
    // kinds of data are announced as changed.
    if (SurDonneesChangees)
        for (const char* cle : {"ACHATS.FACTURES", "ACHATS.BR", "ACHATS.COMMANDES"})
            SurDonneesChangees(QString::fromLatin1(cle));
    FForm->done(mrOk);
}

TxFenetreDialogue* CreerDialoguePointage(const TxFactureRecue& facture, TxDialoguePointage*& etat)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Pointer la facture reçue"), 1180, 780);
    auto* d = new TxDialoguePointage(f, facture);
    etat = d;
    // Takes over the end of Creer when the outcome is learned later: it stores the id and
    // announces the same three changes.
    d->FAttente = AttenteDeDialogue(f, TxObjet::La(Traduire("facture fournisseur")), [d](qint64 id) {
        d->FIdPiece = id;
        if (SurDonneesChangees)
            for (const char* cle : {"ACHATS.FACTURES", "ACHATS.BR", "ACHATS.COMMANDES"})
                SurDonneesChangees(QString::fromLatin1(cle));
    });
    d->FAttente->CleVue = QStringLiteral("ACHATS.FACTURES.FICHE");
    d->FAttente->CleDroit = TxPiecesVente::CleDroits(QStringLiteral("FACFOU"));
    QWidget* c = f;
    AjouterEtiquette(c, facture.Libelle() + QStringLiteral(" - ") + xOrigineFactureRecue(facture), 20, 12, 1140, TxRoleTexte::rtTitre);
    int y = 44;
    // An invoice without lines, such as one entered from paper, gets no document table: FTabDoc
    // stays null and the matching table takes the room.
    if (!facture.Lignes.isEmpty()) {
        d->FTabDoc = xPlacer(new TZov_Tableau, c, 20, 44, 1140, 170);
        d->FTabDoc->setObjectName(QStringLiteral("Document"));
        d->FTabDoc->SetLignesLibres(false);
        d->FTabDoc->SetLectureSeule(true);
        TxColonneTableau ligne = Fige("LIGNE", Traduire("Ligne"), 60, true);
        ligne.Decimales = 0;
        d->FTabDoc->DefinirColonnes({ligne, Fige("REF", Traduire("Référence"), 140, false),
                                     Fige("DESIGNATION", Traduire("Désignation du document"), 380, false),
                                     Fige("QTE", Traduire("Quantité"), 90, true), Fige("PRIX", Traduire("Prix net"), 110, true),
                                     Fige("MONTANT", Traduire("Montant HT"), 120, true), Fige("TAUX", Traduire("TVA"), 70, true),
                                     Fige("ETAT", Traduire("Pointage"), 110, false)});
        d->FTabDoc->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCelluleDocument(r, col); };
        d->FTabDoc->SetNbLignes(int(facture.Lignes.size()));
        y = 224;
    }
    AjouterEtiquette(c,
                     Traduire("Cochez ce que la facture couvre : les lignes des bons de réception non facturées, celles des commandes "
                              "non reçues, ou ce qui est arrivé avec elle. La quantité et le prix sont ceux du document."),
                     20, y, 1140, TxRoleTexte::rtFaible);
    // The height makes up for the start, so the table ends at 620 in both layouts: y = 44 gives 72
    // + 548, y = 224 gives 252 + 368. The buttons below need not move.
    d->FTab = xPlacer(new TZov_Tableau, c, 20, y + 28, 1140, 592 - y);
    d->FTab->setObjectName(QStringLiteral("Pointage"));
    d->FTab->SetLignesLibres(false);
    d->FTab->SetMessageVide(Traduire("Rien à pointer chez ce fournisseur : ajoutez ce qui est arrivé avec la facture."));
    TxColonneTableau qte = ColonneTableau(QStringLiteral("QTE"), Traduire("Quantité"), 90, ceNombre);
    qte.Decimales = 4;
    qte.Droite = true;
    TxColonneTableau prix = ColonneTableau(QStringLiteral("PRIX"), Traduire("Prix HT"), 110, ceNombre);
    prix.Decimales = 4;
    prix.Droite = true;
    d->FTab->DefinirColonnes({ColonneTableau(QStringLiteral("PRIS"), QString(), 36, ceCase), Fige("ORIGINE", Traduire("D'où"), 230, false),
                              Fige("REF", Traduire("Référence"), 120, false),
                              ColonneTableau(QStringLiteral("LIBELLE"), Traduire("Désignation"), 300, ceTexte),
                              Fige("RESTE", Traduire("Reste"), 80, true), qte, prix, Fige("MONTANT", Traduire("Montant HT"), 120, true)});
    d->FTab->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCellule(r, col); };
    d->FTab->OnEcrireCellule = [d](QObject*, int r, int col, const QString& v, QString& m) { return d->EcrireCellule(r, col, v, m); };
    // Needed on top of the column kinds, because the label column is open or closed row by row.
    d->FTab->OnCelluleFigee = [d](QObject*, int r, int col) { return d->CelluleFigee(r, col); };
    TZov_Bouton* article = AjouterBouton(c, Traduire("Ajouter un article reçu avec la facture…"), 20, 656, 320,
                                         TxGenreBouton::gbSecondaire);
    article->setObjectName(QStringLiteral("AjouterArticle"));
    article->OnClick = [d](QObject*) { d->AjouterArticle(); };
    TZov_Bouton* texte = AjouterBouton(c, Traduire("Ajouter une ligne de texte"), 350, 656, 230, TxGenreBouton::gbSecondaire);
    texte->setObjectName(QStringLiteral("AjouterTexte"));
    texte->OnClick = [d](QObject*) { d->AjouterTexte(); };
    if (facture.Id > 0 && facture.AvecFichier) {
        TZov_Bouton* voir = AjouterBouton(c, Traduire("Voir le document"), 590, 656, 170, TxGenreBouton::gbSecondaire);
        voir->setObjectName(QStringLiteral("Voir"));
        // The id is copied for the callback, since facture is a reference to an object of the
        // caller and may not last as long as the form.
        const qint64 id = facture.Id;
        voir->OnClick = [id](QObject*) { xVoirDocumentRecu(id); };
    }
    d->FEtiEcart = xPlacer(new TZov_Etiquette, c, 20, 692, 1140, 28);
    d->FEtiEcart->SetMultiligne(true);
    TZov_Bouton* annuler = AjouterBouton(c, Traduire("Annuler"), 780, 724, 110, TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* creer =
        ToucheEnregistrer(AjouterBouton(c, Traduire("Créer la facture fournisseur"), 900, 724, 260, TxGenreBouton::gbPrimaire));
    creer->setObjectName(QStringLiteral("Creer"));
    creer->OnClick = [d](QObject*) { d->Creer(); };
    // Loads the supplier's open receipt and order lines first. The proposal that follows works on
    // these rows, so the order of the two calls matters.
    d->FLignes = TxFacturesRecues::LignesAPointer(facture.IdTiers);
    if (facture.EstFE())
        TxFacturesRecues::ProposerPointage(facture, d->FLignes);
    // Fills both tables and the gap label, which is why it waits until the controls and the rows
    // are in place.
    d->Rafraichir();
    DemanderAvantAbandon(f);
    return f;
}

// Returns the id of the supplier invoice created, or 0 when there is none, whatever the reason.
// The messages are shown here, so callers need not explain the 0.
qint64 xPointerFactureRecue(qint64 id)
{
    if (!ExigerDroit(QStringLiteral("ACHATS.FACTURES"), dCreer))
        return 0;
    TxFactureRecue facture;
    try {
        facture = TxFacturesRecues::Lire(id);
        // Tested on the record just read: the list may have been loaded before somebody else
        // matched this invoice.
        if (facture.Facturee()) {
            Informer(Format(Traduire("Cette facture reçue a déjà fait la facture fournisseur %s."), {facture.NumeroPiece}));
            return 0;
        }
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::La(Traduire("facture reçue"))));
        return 0;
    }
    TxDialoguePointage* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f;
    // Building the dialog already loads the lines to match, which can fail. The exception is
    // caught here and f stays empty, so no half-built window is shown.
    try {
        f.reset(CreerDialoguePointage(facture, d));
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::Le(Traduire("pointage"))));
        return 0;
    }
    if (MontrerModal(f.get()) != mrOk)
        return 0;
    return d->FIdPiece;
}

} // namespace zov
