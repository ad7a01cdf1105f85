// The batch e-invoice window and its three openings. The rows are always
// those just read: every action and every return from the one-document
// window ends with a reload.
#include "screens/26-einvoicing/Lot.h"
#include "core/Types.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/26-einvoicing/Interne.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "einvoice/EvenementsFe.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Fichier.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <memory>

namespace zov {

namespace {

const QString CleFe = QStringLiteral("VENTES.FACTURE_ELECTRONIQUE");

// The column numbers the table passes to LireCellule and EcrireCellule. Their order must be that
// of the DefinirColonnes call in Montrer, or cells would show under the wrong titles.
enum : int { kCoche, kDocument, kDate, kClient, kMontant, kEtat, kAction };

// The hourglass for the whole of a block, exceptions included.
class TxSablier {
public:
    // Qt stacks override cursors, so each set needs exactly one restore. That is why copying is
    // forbidden: a copy would restore a second time.
    TxSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TxSablier() { QApplication::restoreOverrideCursor(); }
    TxSablier(const TxSablier&) = delete;
    TxSablier& operator=(const TxSablier&) = delete;
};

bool MemePart(const TxDeclarationEncaissement& a, const TxDeclarationEncaissement& b)
{
    // A payment can cover several due dates, so it takes both ids to identify one receipt.
    return a.IdReglement == b.IdReglement && a.IdEcheance == b.IdEcheance;
}

// Payment 12 on due date 40 gives "R12.40". The dot keeps R1.23 and R12.3 apart, and the letter
// keeps receipts clear of the "P" keys of documents.
QString ClePart(qint64 reglement, qint64 echeance) { return QStringLiteral("R%1.%2").arg(reglement).arg(echeance); }

QStringList TypesDeLaListe(const QString& cle)
{
    if (cle == QLatin1String("VENTES.FACTURES"))
        return {QStringLiteral("FACCLI"), QStringLiteral("ACOCLI")};
    if (cle == QLatin1String("VENTES.AVOIRS"))
        return {QStringLiteral("AVOCLI"), QStringLiteral("AVACLI")};
    // A key that is neither of the two lists gets the types of both.
    return {QStringLiteral("FACCLI"), QStringLiteral("ACOCLI"), QStringLiteral("AVOCLI"), QStringLiteral("AVACLI")};
}

// Given ids, returns just those and leaves cles alone, since the caller then ticks everything.
// Otherwise it lists what waits for these types and makes sure the current document is among them:
// with 4 and 9 waiting and 7 current, the list is 7, 4, 9 and cles receives "P7".
QVector<TxPieceDepot> PiecesDuLot(const QVector<qint64>& ids, qint64 idCourant, const QStringList& types, QStringList& cles)
{
    if (!ids.isEmpty())
        return LignesDepot(ids);
    QVector<qint64> liste = PiecesADeposer(types);
    if (idCourant > 0) {
        if (!liste.contains(idCourant))
            liste.prepend(idCourant);
        cles << QStringLiteral("P%1").arg(idCourant);
    }
    return LignesDepot(liste);
}

// Adds the receipts of that payment not already there; their keys to tick.
void AjouterPartsDe(qint64 reglement, QVector<TxDeclarationEncaissement>& parts, QStringList* cles)
{
    for (const TxDeclarationEncaissement& p : TxEncaissementsFe::ADeclarer({reglement})) {
        bool deja = false;
        for (const TxDeclarationEncaissement& q : parts)
            deja = deja || MemePart(p, q);
        if (!deja)
            parts << p;
        // The key is added even when the receipt was already in the list, because it still has to
        // be ticked.
        if (cles)
            *cles << ClePart(p.IdReglement, p.IdEcheance);
    }
}

bool OuvrirLot(const QVector<TxPieceDepot>& pieces, const QVector<TxDeclarationEncaissement>& parts, const QStringList& coches,
               bool tout)
{
    TxFenetreLot lot;
    lot.Preparer(pieces, parts, coches, tout);
    // The window is not opened without rows. The count of documents set aside tells "nothing
    // waits" from "all of it is already deposited".
    if (lot.Lignes().isEmpty()) {
        if (lot.Ecartees() == 0)
            Informer(TraduirePhrase("Rien n'attend d'être déposé."));
        else
            Informer(Format(TraduirePluriel(QStringLiteral("Rien à déposer : %d document déjà déposé."),
                                            QStringLiteral("Rien à déposer : %d documents déjà déposés."), lot.Ecartees()),
                            {lot.Ecartees()}));
        return false;
    }
    const bool change = lot.Montrer();
    // The other lists are told once, after the window has closed, and only if something changed;
    // the hook may be unset.
    if (change && SurDonneesChangees)
        for (const char* cle : {"VENTES.FACTURE_ELECTRONIQUE", "VENTES.FACTURES", "VENTES.AVOIRS", "FINANCIER.REGLEMENTS_CLIENTS"})
            SurDonneesChangees(QLatin1String(cle));
    return change;
}

} // namespace

bool TxLigneLot::Cochable() const
{
    // A receipt can be ticked as long as no reason stands against it, whether it is declared
    // through the API or by hand.
    return Genre == TxGenreLigneLot::glPart ? Part.Motif.isEmpty() : Piece.Cochable();
}

qint64 TxLigneLot::IdPiece() const { return Genre == TxGenreLigneLot::glPart ? Part.IdPiece : Piece.IdPiece; }

QString TxLigneLot::Cle() const
{
    // Must produce the same text as PiecesDuLot, xDeposerDepuisListe and ClePart: ticks are
    // matched by comparing these strings, so a different form would silently leave rows unticked.
    return Genre == TxGenreLigneLot::glPart ? ClePart(Part.IdReglement, Part.IdEcheance) : QStringLiteral("P%1").arg(Piece.IdPiece);
}

TxFenetreLot::TxFenetreLot() { setObjectName(QStringLiteral("FenetreLot")); }

TxFenetreLot::~TxFenetreLot() = default;

void TxFenetreLot::Construire(const QVector<TxPieceDepot>& pieces, const QVector<TxDeclarationEncaissement>& parts)
{
    // Documents come first, then receipts. The old rows are dropped with their ticks, so Preparer
    // and Recharger each set Coche again on every row straight afterwards.
    FLignes.clear();
    for (const TxPieceDepot& p : pieces) {
        TxLigneLot l;
        l.Genre = TxGenreLigneLot::glPiece;
        l.Piece = p;
        FLignes << l;
    }
    for (const TxDeclarationEncaissement& p : parts) {
        TxLigneLot l;
        l.Genre = TxGenreLigneLot::glPart;
        l.Part = p;
        FLignes << l;
    }
}

// Must run before Montrer, which takes its rows from here. It also keeps the document and payment
// ids, because Recharger reads the same set again from them.
void TxFenetreLot::Preparer(const QVector<TxPieceDepot>& pieces, const QVector<TxDeclarationEncaissement>& parts,
                            const QStringList& coches, bool tout)
{
    FReglages = TxPlateformes::Lire();
    FEcartees = 0;
    FIdsPieces.clear();
    FIdsReglements.clear();
    QVector<TxPieceDepot> gardees;
    for (const TxPieceDepot& p : pieces) {
        // Documents already deposited are set aside only at this first filling. Recharger does not
        // filter, so a document deposited from the window stays in view with its new state.
        if (p.Deposee) {
            ++FEcartees;
            continue;
        }
        gardees << p;
        FIdsPieces << p.IdPiece;
    }
    // Several receipts may belong to one payment; its id is kept once, as ADeclarer is asked by
    // payment.
    for (const TxDeclarationEncaissement& p : parts)
        if (!FIdsReglements.contains(p.IdReglement))
            FIdsReglements << p.IdReglement;
    Construire(gardees, parts);
    for (TxLigneLot& l : FLignes)
        l.Coche = l.Cochable() && (tout || coches.contains(l.Cle()));
}

QString TxFenetreLot::NomAffiche() const
{
    const QString n = FReglages.NomPlateforme();
    return n.isEmpty() ? Traduire("la plateforme") : n;
}

QString TxFenetreLot::TexteDocument(const TxLigneLot& l) const
{
    if (l.Genre == TxGenreLigneLot::glPart)
        return Format(Traduire("Règlement %s sur %s"), {l.Part.NumeroReglement, l.Part.NumeroPiece});
    return l.Piece.Numero;
}

QString TxFenetreLot::TexteEtat(const TxLigneLot& l) const
{
    if (l.Genre == TxGenreLigneLot::glPart)
        return Traduire("Encaissement à déclarer");
    QString t = l.Piece.Etat;
    // A provisional document says so next to its state, until it is deposited.
    if (l.Piece.Provisoire && !l.Piece.Deposee)
        t += QStringLiteral(" ; ") + Traduire("provisoire");
    return t;
}

QString TxFenetreLot::TexteAction(const TxLigneLot& l) const
{
    if (l.Genre == TxGenreLigneLot::glPart) {
        // A reason that blocks the row takes precedence over what would be done. EcrireCellule
        // relies on this: it shows the same text when it refuses a tick.
        if (!l.Part.Motif.isEmpty())
            return l.Part.Motif;
        return l.Part.ParApi ? Format(Traduire("Déclaré à %s (statut 212)"), {NomAffiche()})
                             : Traduire("À marquer déclaré, une fois déclaré sur le portail de la plateforme");
    }
    if (!l.Piece.Bloque.isEmpty())
        return l.Piece.Bloque;
    const bool api = FReglages.EnvoieParApi();
    switch (l.Piece.Action) {
    case TxActionDepot::adEmettre:
        // Issuing a provisional document validates it on the way, so the wording announces both
        // steps.
        if (l.Piece.Provisoire)
            return api ? Format(Traduire("Validée, émise et remise à %s"), {NomAffiche()})
                       : Traduire("Validée et émise pour le portail de la plateforme");
        return api ? Format(Traduire("Émise et remise à %s"), {NomAffiche()}) : Traduire("Émise pour le portail de la plateforme");
    case TxActionDepot::adEnvoyer: return Format(Traduire("Remise à %s"), {NomAffiche()});
    case TxActionDepot::adMarquer: return Traduire("À marquer déposée, une fois déposée sur le portail de la plateforme");
    case TxActionDepot::adAucune: break;
    }
    return {};
}

QString TxFenetreLot::LireCellule(int ligne, int colonne) const
{
    // The table's row number is not trusted to fit FLignes; outside it, the cell is empty.
    if (ligne < 0 || ligne >= FLignes.size())
        return {};
    const TxLigneLot& l = FLignes[ligne];
    const bool part = l.Genre == TxGenreLigneLot::glPart;
    switch (colonne) {
    // "1" or empty is the form EcrireCellule reads back, where empty and "0" both mean unticked.
    case kCoche: return l.Coche ? QStringLiteral("1") : QString();
    case kDocument: return TexteDocument(l);
    case kDate: {
        const DateHeure d = part ? l.Part.DateReglement : l.Piece.DatePiece;
        return d.EstVide() ? QString() : JourFe(d);
    }
    // A document without a customer name shows the customer's code instead.
    case kClient: return part ? l.Part.Client : (l.Piece.NomClient.isEmpty() ? l.Piece.CodeClient : l.Piece.NomClient);
    case kMontant: return MontantFe(part ? l.Part.Montant : l.Piece.TotalTtc);
    case kEtat: return TexteEtat(l);
    case kAction: return TexteAction(l);
    default: return {};
    }
}

bool TxFenetreLot::EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message)
{
    if (colonne != kCoche || ligne < 0 || ligne >= FLignes.size())
        return false;
    TxLigneLot& l = FLignes[ligne];
    // A refused tick gives its reason through message; a wrong column or row is refused without
    // one.
    if (!l.Cochable()) {
        message = TexteAction(l);
        return false;
    }
    l.Coche = !valeur.isEmpty() && valeur != QLatin1String("0");
    // The count of ticked rows in the footer depends on this tick, so the texts are refreshed with
    // the table.
    FTab->update();
    MajTextes();
    return true;
}

void TxFenetreLot::DoubleClic()
{
    const int ligne = FTab->LigneCourante();
    if (ligne < 0 || ligne >= FLignes.size())
        return;
    const qint64 id = FLignes[ligne].IdPiece();
    if (id <= 0)
        return;
    // FAChange is only ever raised here, so closing a second document without a change does not
    // erase the first one's. The reload follows in both cases.
    if (xOuvrirFactureElectronique(id, CleFe))
        FAChange = true;
    Recharger();
}

// Recomputes the heading, the footer and the visible buttons from the rows. What can be done is
// judged on the tickable rows, ticked or not, so buttons do not come and go with each tick; only
// the footer counts the ticks.
void TxFenetreLot::MajTextes()
{
    int aFaire = 0, bloquees = 0, cochees = 0;
    bool aEmettre = false, parApi = false, aMarquer = false;
    for (const TxLigneLot& l : FLignes) {
        const bool piece = l.Genre == TxGenreLigneLot::glPiece;
        cochees += l.Coche ? 1 : 0;
        if (!l.Cochable()) {
            // Among the documents that cannot be ticked, only those still to be issued count as
            // blocked, while a blocked receipt counts in any case. Three tickable rows, one
            // blocked receipt and one document with nothing left to do read as 3 to do and 1 that
            // does not go.
            if (!piece || l.Piece.Action == TxActionDepot::adEmettre)
                ++bloquees;
            continue;
        }
        ++aFaire;
        if (piece) {
            aEmettre = aEmettre || l.Piece.Action == TxActionDepot::adEmettre;
            parApi = parApi || l.Piece.Action == TxActionDepot::adEmettre || l.Piece.Action == TxActionDepot::adEnvoyer;
            aMarquer = aMarquer || l.Piece.Action == TxActionDepot::adMarquer;
        } else {
            parApi = parApi || l.Part.ParApi;
            aMarquer = aMarquer || !l.Part.ParApi;
        }
    }
    QString tete = Format(Traduire("Plateforme du dossier : %s."), {FReglages.EnClair()}) + Crlf
        + Format(Traduire("%d à faire, %d qui ne partent pas"), {aFaire, bloquees});
    if (FEcartees > 0)
        tete += Format(TraduirePluriel(QStringLiteral(", %d déjà déposée, écartée"), QStringLiteral(", %d déjà déposées, écartées"), FEcartees),
                       {FEcartees});
    tete += QStringLiteral(". ") + Traduire("Double-clic : la facture électronique du document.");
    FEtiTete->SetTexte(tete);
    FEtiTete->AjusterHauteur();
    FEtiPied->SetCouleur(clNone);
    FEtiPied->SetTexte(Format(TraduirePluriel(QStringLiteral("%d coché."), QStringLiteral("%d cochés."), cochees), {cochees}));
    // The format matters only for files not issued yet, so the list hides when no tickable
    // document is to be issued.
    FsFormat->setVisible(aEmettre);
    // The main button changes role with the settings, by the same test ClicPrincipal uses to
    // choose its action; the two must agree, or the label would announce something else than the
    // click does.
    if (FReglages.EnvoieParApi()) {
        FBtnPrincipal->SetLibelle(Traduire("Déposer la sélection"));
        FBtnPrincipal->setVisible(parApi);
    } else {
        FBtnPrincipal->SetLibelle(Traduire("Émettre dans un dossier…"));
        FBtnPrincipal->setVisible(aEmettre || aMarquer);
    }
    FBtnMarquer->setVisible(aMarquer);
    FBtnTout->setVisible(aFaire > 0);
}

TxFormatFacture TxFenetreLot::FormatChoisi() const
{
    // The codes are those Montrer adds to the list; a value that is neither UBL nor FACTURX falls
    // back to CII.
    const QString c = FsFormat->Valeur();
    if (c == QLatin1String("UBL"))
        return TxFormatFacture::ffUBL;
    if (c == QLatin1String("FACTURX"))
        return TxFormatFacture::ffFacturX;
    return TxFormatFacture::ffCII;
}

void TxFenetreLot::Recharger()
{
    // The ticks are saved by key before Construire discards the rows, since positions may shift.
    // They come back only on rows that can still be ticked, so one that became blocked loses its
    // tick.
    QStringList coches;
    for (const TxLigneLot& l : FLignes)
        if (l.Coche)
            coches << l.Cle();
    // The settings are read again with the rows, so that the texts and the main button follow a
    // change of platform.
    FReglages = TxPlateformes::Lire();
    const QVector<TxPieceDepot> pieces = LignesDepot(FIdsPieces);
    const QVector<TxDeclarationEncaissement> parts =
        FIdsReglements.isEmpty() ? QVector<TxDeclarationEncaissement>() : TxEncaissementsFe::ADeclarer(FIdsReglements);
    Construire(pieces, parts);
    for (TxLigneLot& l : FLignes)
        l.Coche = l.Cochable() && coches.contains(l.Cle());
    // The controls exist only while Montrer runs; outside it, only the rows are refreshed.
    if (FTab) {
        FTab->SetNbLignes(int(FLignes.size()));
        FTab->update();
        MajTextes();
    }
}

void TxFenetreLot::Avancer(const QString& texte)
{
    if (!FEtiPied)
        return;
    FEtiPied->SetTexte(texte);
    // The batch loops do not go back to the event loop between rows, so the label is repainted at
    // once; a plain update would wait until the end.
    FEtiPied->repaint();
}

void TxFenetreLot::ToutCocher()
{
    // One tickable row left unticked is enough for the click to tick them all; only when none is
    // missing does it untick. With 2 of 3 ticked, a first click gives 3 and the next gives 0.
    bool toutes = true;
    for (const TxLigneLot& l : FLignes)
        toutes = toutes && (!l.Cochable() || l.Coche);
    for (TxLigneLot& l : FLignes)
        l.Coche = !toutes && l.Cochable();
    FTab->update();
    MajTextes();
}

bool TxFenetreLot::Montrer()
{
    // Starts from false at each showing, so the returned value speaks of this showing alone.
    FAChange = false;
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(Traduire("Facture électronique en lot"), 1060, 660));
    f->setObjectName(QStringLiteral("DialogueLot"));
    FForm = f.get();
    FEtiTete = AjouterEtiquette(f.get(), QString(), 20, 12, 580, TxRoleTexte::rtCorps);
    FEtiTete->setObjectName(QStringLiteral("EtiTete"));
    FsFormat = new TZov_ListeDeroulante(f.get());
    FsFormat->setObjectName(QStringLiteral("LsFormat"));
    // Factur-X needs the print hook set by the installer. It is added first because the first
    // element becomes the default below; without the hook, CII takes that place.
    if (FabriqueFacturX())
        FsFormat->Ajouter(QStringLiteral("FACTURX"), Traduire("Factur-X, le PDF de la facture qui porte le CII : recommandé"));
    FsFormat->Ajouter(QStringLiteral("CII"), Traduire("CII seul : le XML, sans PDF"));
    FsFormat->Ajouter(QStringLiteral("UBL"), Traduire("UBL, la syntaxe du réseau Peppol"));
    FsFormat->SetTitre(Traduire("Format des fichiers à émettre"));
    FsFormat->SetAvecVide(false);
    FsFormat->SetAvecCode(false);
    FsFormat->SetValeur(FsFormat->Element(0).Code);
    xPlacer(FsFormat, f.get(), 620, 8, 420, 55);

    FTab = new TZov_Tableau(f.get());
    FTab->setObjectName(QStringLiteral("TabLot"));
    xPlacer(FTab, f.get(), 20, 76, 1020, 472);
    FTab->SetLignesLibres(false);
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return LireCellule(l, c); };
    FTab->OnEcrireCellule = [this](QObject*, int l, int c, const QString& v, QString& m) { return EcrireCellule(l, c, v, m); };
    // Freezes the tick box of blocked rows in the table; EcrireCellule makes the same check again
    // on writing.
    FTab->OnCelluleFigee = [this](QObject*, int l, int c) {
        return c == kCoche && l >= 0 && l < FLignes.size() && !FLignes[l].Cochable();
    };
    FTab->OnCouleurLigne = [this](QObject*, int l, TColor& texte) {
        if (l < 0 || l >= FLignes.size() || FLignes[l].Cochable())
            return;
        const TxLigneLot& r = FLignes[l];
        // Among the rows that cannot be ticked, a document still to be issued stands out in the
        // alert colour, as it needs correcting; the others fade.
        texte = r.Genre == TxGenreLigneLot::glPiece && r.Piece.Action == TxActionDepot::adEmettre ? Couleurs().Alerte
                                                                                                   : Couleurs().TexteFaible;
    };
    FTab->OnDoubleClic = [this](QObject*) { DoubleClic(); };
    auto colonne = [](const char* cle, const QString& titre, int largeur, TxTypeCellule type, bool droite = false) {
        TxColonneTableau c = ColonneTableau(QLatin1String(cle), titre, largeur, type);
        c.Decimales = 2;
        c.Droite = droite;
        return c;
    };
    // Same order as the column enum. Only the tick box is a cell to edit, the other columns being
    // of the fixed type.
    FTab->DefinirColonnes({colonne("COCHE", QString(), 36, ceCase), colonne("DOCUMENT", Traduire("Document"), 190, ceFige),
                           colonne("DATE", Traduire("Date"), 90, ceFige), colonne("CLIENT", Traduire("Client"), 180, ceFige),
                           colonne("MONTANT", Traduire("TTC"), 100, ceFige, true),
                           colonne("ETAT", Traduire("Où il en est"), 200, ceFige),
                           colonne("ACTION", Traduire("Ce qui sera fait, ou ce qui bloque"), 420, ceFige)});
    FTab->SetNbLignes(int(FLignes.size()));

    FEtiPied = AjouterEtiquette(f.get(), QString(), 20, 560, 1020, TxRoleTexte::rtCorps);
    FEtiPied->setObjectName(QStringLiteral("EtiPied"));
    TZov_Bouton* fermer = AjouterBouton(f.get(), Traduire("Fermer"), 20, 604, 110, TxGenreBouton::gbSecondaire);
    fermer->SetModalResult(mrCancel);
    FBtnTout = AjouterBouton(f.get(), Traduire("Tout cocher / décocher"), 140, 604, 200, TxGenreBouton::gbSecondaire);
    FBtnTout->setObjectName(QStringLiteral("BtnTout"));
    FBtnTout->OnClick = [this](QObject*) { ToutCocher(); };
    FBtnMarquer = AjouterBouton(f.get(), Traduire("Marquer déposées…"), 580, 604, 200, TxGenreBouton::gbSecondaire);
    FBtnMarquer->setObjectName(QStringLiteral("BtnMarquer"));
    FBtnMarquer->OnClick = [this](QObject*) { ClicMarquer(); };
    FBtnPrincipal = AjouterBouton(f.get(), Traduire("Déposer la sélection"), 800, 604, 240, TxGenreBouton::gbPrimaire);
    FBtnPrincipal->setObjectName(QStringLiteral("BtnPrincipal"));
    FBtnPrincipal->OnClick = [this](QObject*) { ClicPrincipal(); };
    // Without the right to validate, the window still opens and its rows can be read; only the two
    // buttons that act are off. Their handlers ask for the right again.
    const bool valider = Autorise(CleFe, dValider);
    FBtnPrincipal->setEnabled(valider);
    FBtnMarquer->setEnabled(valider);
    // Comes after all the controls are created, since MajTextes uses the labels, the format list
    // and the buttons without null tests.
    MajTextes();
    MontrerModal(f.get());
    // The form owns the controls, so these pointers are dead once it is destroyed. Clearing them
    // lets the null tests in Recharger and Avancer hold.
    f.reset();
    FTab = nullptr;
    FEtiTete = FEtiPied = nullptr;
    FsFormat = nullptr;
    FBtnPrincipal = FBtnMarquer = FBtnTout = nullptr;
    return FAChange;
}

void TxFenetreLot::ClicPrincipal()
{
    // Stops as well when the table does not accept the entry in progress, so the rows are not read
    // half edited.
    if (!ExigerDroit(CleFe, dValider) || !FTab->ValiderSaisie())
        return;
    if (FReglages.EnvoieParApi())
        DeposerSelection();
    else
        EmettreDansDossier();
}

void TxFenetreLot::DeposerSelection()
{
    // Works on copies of the chosen rows, because Recharger rebuilds FLignes at the end while the
    // summary still needs their counts.
    QVector<TxLigneLot> pieces, parts;
    int aValider = 0, bloquees = 0;
    for (const TxLigneLot& l : FLignes) {
        const bool piece = l.Genre == TxGenreLigneLot::glPiece;
        if (!l.Cochable()) {
            if (!piece || l.Piece.Action == TxActionDepot::adEmettre)
                ++bloquees;
            continue;
        }
        if (!l.Coche)
            continue;
        // Ticked rows that do not go through the API, such as documents to mark or receipts
        // declared by hand, are passed over; ClicMarquer deals with those.
        if (!piece && l.Part.ParApi)
            parts << l;
        else if (piece && (l.Piece.Action == TxActionDepot::adEmettre || l.Piece.Action == TxActionDepot::adEnvoyer)) {
            pieces << l;
            // Counts the provisional documents that sending will validate, so the question can
            // warn of it before anything is done.
            aValider += l.Piece.Action == TxActionDepot::adEmettre && l.Piece.Provisoire ? 1 : 0;
        }
    }
    if (pieces.isEmpty() && parts.isEmpty()) {
        Alerter(Format(Traduire("Rien de ce qui est coché n'est à remettre à %s : cochez les documents à déposer, ou les "
                                "encaissements à déclarer."),
                       {NomAffiche()}));
        return;
    }
    QString question;
    if (!pieces.isEmpty()) {
        question = Format(TraduirePluriel(QStringLiteral("%d document sera déposé à %s : il ne se modifiera plus."),
                                           QStringLiteral("%d documents seront déposés à %s : ils ne se modifieront plus."),
                                           int(pieces.size())),
                          {int(pieces.size()), NomAffiche()});
        if (aValider > 0)
            question += u' ' + Format(TraduirePluriel(QStringLiteral("%d, encore provisoire, sera validée au passage."),
                                                      QStringLiteral("%d, encore provisoires, seront validées au passage."), aValider),
                                      {aValider});
    }
    if (!parts.isEmpty()) {
        if (!question.isEmpty())
            question += Crlf;
        question += Format(TraduirePluriel(QStringLiteral("%d encaissement sera déclaré à %s (statut 212)."),
                                            QStringLiteral("%d encaissements seront déclarés à %s (statut 212)."), int(parts.size())),
                           {int(parts.size()), NomAffiche()});
    }
    if (bloquees > 0)
        question += Crlf + Crlf + Format(Traduire("%d ne partent pas : à corriger d'abord."), {bloquees});
    if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbDanger))
        return;
    const TxFormatFacture format = FormatChoisi();
    int remises = 0, declarees = 0, etape = 0;
    // Documents and receipts share one progress count: with 3 documents and 2 receipts, the first
    // receipt shows as 4 of 5.
    const int total = int(pieces.size() + parts.size());
    QString erreurs, echecReleve;
    {
        // The block ends the hourglass before the summary dialog opens.
        TxSablier sablier;
        for (const TxLigneLot& l : pieces) {
            Avancer(Format(Traduire("Dépôt de %s (%d sur %d)…"), {l.Piece.Numero, ++etape, total}));
            // Each row has its own try, so a refusal is noted under the document's number and the
            // following ones still go.
            try {
                DeposerParApi(l.Piece.IdPiece, format);
                ++remises;
            } catch (const std::exception& e) {
                erreurs += PhraseAvecRaison(TxPhrase(l.Piece.Numero, true), TexteException(e)) + Crlf;
            }
        }
        for (const TxLigneLot& l : parts) {
            Avancer(Format(Traduire("Déclaration de l'encaissement du règlement %s (%d sur %d)…"),
                           {l.Part.NumeroReglement, ++etape, total}));
            try {
                TxEncaissementsFe::Declarer(l.Part);
                ++declarees;
            } catch (const std::exception& e) {
                erreurs += PhraseAvecRaison(TxPhrase(TexteDocument(l), true), TexteException(e)) + Crlf;
            }
        }
        if (remises + declarees > 0) {
            // Raised before the status reading, whose failure must not hide that something was
            // sent. That failure is kept apart from the errors of the rows, as it undoes no
            // deposit.
            FAChange = true;
            Avancer(Traduire("Relève des statuts…"));
            try {
                TxFluxFactures::Relever();
            } catch (const std::exception& e) {
                echecReleve = TexteException(e);
            }
        }
        // Recharger brings ticks back by key, so they are cleared first. Otherwise a row that
        // failed would stay ticked and go out again on the next click.
        for (TxLigneLot& l : FLignes)
            l.Coche = false;
        Recharger();
    }
    QString resume;
    if (!pieces.isEmpty())
        resume = Format(TraduirePluriel(QStringLiteral("%d document remis à %s sur %d."), QStringLiteral("%d documents remis à %s sur %d."),
                                         remises),
                        {remises, NomAffiche(), int(pieces.size())});
    if (!parts.isEmpty())
        resume = Rogner(resume + u' '
                        + Format(TraduirePluriel(QStringLiteral("%d encaissement déclaré sur %d."),
                                                 QStringLiteral("%d encaissements déclarés sur %d."), declarees),
                                 {declarees, int(parts.size())}));
    if (remises > 0)
        resume += Crlf
            + Traduire("La plateforme dit ensuite quand elle les dépose : « Relever les statuts », dans Ventes ▸ Facture électronique.");
    if (!echecReleve.isEmpty())
        resume += Crlf + Traduire("La relève des statuts a échoué : ") + echecReleve;
    if (!erreurs.isEmpty())
        AfficherDetails(Traduire("Dépôt en lot"), {TxPhrase::DuProgramme(resume + Crlf + Traduire("Ce qui n'est pas parti :")), {}, erreurs});
    else
        Informer(TxPhrase::DuProgramme(resume));
}

void TxFenetreLot::EmettreDansDossier()
{
    QVector<TxLigneLot> pieces;
    int aValider = 0;
    for (const TxLigneLot& l : FLignes)
        if (l.Genre == TxGenreLigneLot::glPiece && l.Coche && l.Cochable()
            && (l.Piece.Action == TxActionDepot::adEmettre || l.Piece.Action == TxActionDepot::adMarquer)) {
            pieces << l;
            aValider += l.Piece.Action == TxActionDepot::adEmettre && l.Piece.Provisoire ? 1 : 0;
        }
    if (pieces.isEmpty()) {
        Alerter(TraduirePhrase("Rien de ce qui est coché n'est à émettre : cochez les documents à déposer sur le portail de la plateforme."));
        return;
    }
    QString dossier;
    if (!DemanderDossier(FForm, Traduire("Le dossier où enregistrer les fichiers des factures électroniques"), dossier, dossier))
        return;
    // Checked before the question and the loop: issuing cannot be taken back, so it must not start
    // without a folder to write to.
    if (!QFileInfo(dossier).isDir()) {
        Alerter(Format(Traduire("Le dossier %s n'existe pas."), {dossier}));
        return;
    }
    QString question = Format(TraduirePluriel(QStringLiteral("%d document sera émis, son fichier enregistré dans %s : il ne se modifiera plus."),
                                               QStringLiteral("%d documents seront émis, leurs fichiers enregistrés dans %s : ils ne se "
                                                              "modifieront plus."),
                                               int(pieces.size())),
                              {int(pieces.size()), dossier});
    if (aValider > 0)
        question += u' ' + Format(TraduirePluriel(QStringLiteral("%d, encore provisoire, sera validée au passage."),
                                                  QStringLiteral("%d, encore provisoires, seront validées au passage."), aValider),
                                  {aValider});
    if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbDanger))
        return;
    const TxFormatFacture format = FormatChoisi();
    int ecrits = 0, position = 0;
    QString erreurs;
    {
        TxSablier sablier;
        for (const TxLigneLot& l : pieces) {
            Avancer(Format(Traduire("Émission de %s (%d sur %d)…"), {l.Piece.Numero, ++position, int(pieces.size())}));
            try {
                const int32_t id = EmettrePourPortail(l.Piece.IdPiece, format);
                // Raised as soon as the document is issued, because the name check or the writing
                // may still fail below. The document then stays issued although no file was
                // counted.
                FAChange = true;
                const TxFluxFacture flux = TxFluxFactures::Lire(id);
                const QString nom = TxFluxFactures::NomExport(flux);
                // One plain file name: nothing is written outside the chosen folder.
                bool sain = !nom.isEmpty() && nom != QLatin1String(".") && nom != QLatin1String("..") && !nom.contains(u'/')
                    && !nom.contains(u'\\') && !nom.contains(QLatin1String(".."));
                // Also refuses control characters, that is codes below 32 and 127.
                for (QChar c : nom)
                    sain = sain && c.unicode() >= 32 && c.unicode() != 127;
                if (!sain)
                    throw EZov(Format(Traduire("Le nom de fichier « %s » n'est pas un simple nom de fichier."), {nom}));
                EcrireFichierEntier(QDir(dossier).filePath(nom), TxFluxFactures::Fichier(id));
                ++ecrits;
            } catch (const std::exception& e) {
                erreurs += PhraseAvecRaison(TxPhrase(l.Piece.Numero, true), TexteException(e)) + Crlf;
            }
        }
        // Unlike after a deposit through the API, the ticks are not cleared: rows that can still
        // be ticked keep theirs, for the marking that follows the portal.
        Recharger();
    }
    QString resume = Format(TraduirePluriel(QStringLiteral("%d fichier enregistré dans %s."),
                                            QStringLiteral("%d fichiers enregistrés dans %s."), ecrits),
                            {ecrits, dossier});
    if (ecrits > 0)
        resume += Crlf + Crlf
            + TraduirePluriel(QStringLiteral("Déposez-le sur le portail de votre plateforme, puis revenez marquer sa facture "
                                             "déposée : cochez-la, puis « Marquer déposées… »."),
                              QStringLiteral("Déposez-les sur le portail de votre plateforme, puis revenez les marquer "
                                             "déposées : cochez-les, puis « Marquer déposées… »."),
                              ecrits);
    if (!erreurs.isEmpty())
        AfficherDetails(Traduire("Émission en lot"), {TxPhrase::DuProgramme(resume + Crlf + Traduire("Ce qui n'est pas parti :")), {}, erreurs});
    else
        Informer(TxPhrase::DuProgramme(resume));
}

void TxFenetreLot::ClicMarquer()
{
    if (!ExigerDroit(CleFe, dValider) || !FTab->ValiderSaisie())
        return;
    QVector<TxLigneLot> pieces, parts;
    for (const TxLigneLot& l : FLignes) {
        // Keeps only what the user deposits or declares on the portal in person; ticked rows of
        // another kind are ignored, and the alert below explains it if nothing remains.
        if (!l.Coche || !l.Cochable())
            continue;
        if (l.Genre == TxGenreLigneLot::glPiece && l.Piece.Action == TxActionDepot::adMarquer)
            pieces << l;
        else if (l.Genre == TxGenreLigneLot::glPart && !l.Part.ParApi)
            parts << l;
    }
    if (pieces.isEmpty() && parts.isEmpty()) {
        Alerter(TraduirePhrase("Rien de ce qui est coché n'est à marquer : seuls les documents émis pour le portail, et les encaissements "
                         "de factures déposées à la main, se marquent ici."));
        return;
    }
    QString question;
    if (!pieces.isEmpty())
        question = Format(TraduirePluriel(QStringLiteral("Marquer %d document déposé sur le portail de la plateforme ?"),
                                           QStringLiteral("Marquer %d documents déposés sur le portail de la plateforme ?"),
                                           int(pieces.size())),
                          {int(pieces.size())});
    if (!parts.isEmpty())
        question = Rogner(question + Crlf
                          + Format(TraduirePluriel(QStringLiteral("Marquer %d encaissement déclaré sur le portail de la plateforme ?"),
                                                   QStringLiteral("Marquer %d encaissements déclarés sur le portail de la plateforme ?"),
                                                   int(parts.size())),
                                   {int(parts.size())}));
    question += Crlf + Crlf + Traduire("À faire une fois le dépôt fait sur le portail ; la date est celle d'aujourd'hui.");
    if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbDanger))
        return;
    int marques = 0;
    QString erreurs;
    {
        TxSablier sablier;
        for (const TxLigneLot& l : pieces)
            try {
                // The date is the moment of marking, as the question announced, not that of the
                // deposit on the portal.
                MarquerDeposee(l.Piece.IdPiece, DateHeure::Maintenant());
                ++marques;
            } catch (const std::exception& e) {
                erreurs += PhraseAvecRaison(TxPhrase(l.Piece.Numero, true), TexteException(e)) + Crlf;
            }
        for (const TxLigneLot& l : parts)
            try {
                // The same call as for receipts sent through the API; the row passed here has
                // ParApi false.
                TxEncaissementsFe::Declarer(l.Part);
                ++marques;
            } catch (const std::exception& e) {
                erreurs += PhraseAvecRaison(TxPhrase(TexteDocument(l), true), TexteException(e)) + Crlf;
            }
        if (marques > 0)
            FAChange = true;
        // Cleared before the reload for the same reason as in DeposerSelection: what failed must
        // be ticked again on purpose.
        for (TxLigneLot& l : FLignes)
            l.Coche = false;
        Recharger();
    }
    const QString resume = Format(TraduirePluriel(QStringLiteral("%d marqué sur %d."), QStringLiteral("%d marqués sur %d."), marques),
                                  {marques, int(pieces.size() + parts.size())});
    if (!erreurs.isEmpty())
        AfficherDetails(Traduire("Marquer déposées"), {TxPhrase::DuProgramme(resume), {}, erreurs});
    else
        Informer(TxPhrase::DuProgramme(resume));
}

bool xDeposerPieces(const QVector<qint64>& ids, qint64 idCourant, const QString& cleEcran)
{
    if (!ExigerDroit(CleFe, dVoir))
        return false;
    QStringList cles;
    QVector<TxPieceDepot> pieces;
    {
        // The hourglass covers the reading alone and ends before the window opens.
        TxSablier sablier;
        pieces = PiecesDuLot(ids, idCourant, TypesDeLaListe(cleEcran), cles);
    }
    // With a selection, every tickable row starts ticked; without one, only the current document
    // does, among all that wait for that list.
    return OuvrirLot(pieces, {}, cles, !ids.isEmpty());
}

bool xDeclarerEncaissements(const QVector<qint64>& idsReglements, qint64 idCourant)
{
    if (!ExigerDroit(CleFe, dVoir))
        return false;
    QStringList cles;
    QVector<TxDeclarationEncaissement> parts;
    {
        TxSablier sablier;
        if (!idsReglements.isEmpty()) {
            parts = TxEncaissementsFe::ADeclarer(idsReglements);
        } else {
            // Without a selection, shows all the receipts that wait, then adds those of the
            // current payment if missing and ticks them.
            parts = TxEncaissementsFe::EnAttente();
            if (idCourant > 0)
                AjouterPartsDe(idCourant, parts, &cles);
        }
    }
    return OuvrirLot({}, parts, cles, !idsReglements.isEmpty());
}

// Opens the batch from the keys of the e-invoice list, where a positive key is a document and a
// negative one an allocation. With "12" and "-7", allocation 7 being payment 3 on due date 40, it
// reads document 12 and payment 3, and ticks "P12" and "R3.40".
bool xDeposerDepuisListe(const QStringList& clesListe, qint64 courant)
{
    QStringList cles;
    QVector<qint64> idsPieces, idsReglements;
    QVector<TxPieceDepot> pieces;
    QVector<TxDeclarationEncaissement> parts;
    {
        TxSablier sablier;
        auto q = Connexion().Requete(
            QStringLiteral("SELECT ID_REGLEMENT, ID_ECHEANCE FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_AFFECTATION = :A"));
        // Turns an allocation into its payment and the key to tick. One query serves all calls, so
        // it is closed after each before being bound again; an allocation not found adds nothing.
        const auto affectation = [&](qint64 id) {
            q->Lier(QStringLiteral("A"), QVariant::fromValue<qlonglong>(id));
            if (q->Ouvrir()) {
                const qint64 reglement = q->Champ(0).Entier64();
                if (!idsReglements.contains(reglement))
                    idsReglements << reglement;
                cles << ClePart(reglement, q->Champ(1).Entier64());
            }
            q->Fermer();
        };
        for (const QString& c : clesListe) {
            // Text that is not a number converts to 0 and is skipped, as neither branch takes it.
            const qint64 id = Rogner(c).toLongLong();
            if (id > 0) {
                idsPieces << id;
                cles << QStringLiteral("P%1").arg(id);
            } else if (id < 0) {
                affectation(-id);
            }
        }
        // Tests what was found, not what was selected: if the selection held only allocations that
        // no longer exist, the window falls back to everything that waits.
        if (!idsPieces.isEmpty() || !idsReglements.isEmpty()) {
            pieces = LignesDepot(idsPieces);
            if (!idsReglements.isEmpty())
                parts = TxEncaissementsFe::ADeclarer(idsReglements);
        } else {
            // A negative current key is no document, so 0 goes in its place and the allocation is
            // looked up just after.
            pieces = PiecesDuLot({}, courant > 0 ? courant : 0, TypesDeLaListe(QString()), cles);
            if (courant < 0)
                affectation(-courant);
            parts = TxEncaissementsFe::EnAttente();
            // Comes after EnAttente, which replaces parts. No keys are collected here because the
            // lookup already gave the exact one: the payment's other receipts are listed but not
            // ticked.
            for (qint64 r : idsReglements)
                AjouterPartsDe(r, parts, nullptr);
        }
    }
    // Ticks by key alone, even for a selection, because reading a payment may bring receipts the
    // user did not select.
    return OuvrirLot(pieces, parts, cles, false);
}

} // namespace zov
