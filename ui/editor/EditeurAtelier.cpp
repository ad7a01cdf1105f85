// The workshop side of the editor: the repair-order band, the third row of
// the general page, the extension another screen folder plugs in and the
// module mode it drives.
#include "ui/editor/Editeur.h"
#include "ui/editor/ExtensionDocument.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "data/documents/ReparationPiece.h"
#include "data/documents/Sections.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

#include <QDate>
#include <QScrollArea>
#include <QScopeGuard>

namespace zov {

namespace {

// Shows and reads back the repair-order band, and carries calls between the editor and the
// extension plugged into it. BrancherAtelier wires the lists, the agreement box and the lines
// sheet, then creates the extension. AfficherReparation fills the band from FPiece.Reparation and
// LireReparation writes it back, returning false when an entry is refused. The methods that change
// lines for a module share one order: LireFeuille brings the typed rows into FPiece, the lines are
// changed there, then RemplirFeuille, Recalculer and MajEtatControles bring the screen back in
// line.
bool EstOrdreReparation(const TxPieceVente& p) { return p.TypePiece == QLatin1String("ORCLI"); }

const char* const RefusHeure = "Une heure : 8, 8h30 ou 08:30";

} // namespace

void TxVueFicheDevis::BrancherAtelier()
{
    QVector<TxCodeLibelle> etats, modes;
    for (const QString& c : TxPiecesVente::EtatsAtelier())
        etats.append({c, TxPiecesVente::LibelleEtatAtelier(c)});
    for (const QString& c : TxPiecesVente::ModesAccord())
        modes.append({c, TxPiecesVente::LibelleModeAccord(c)});
    LsEtatAtelier->SetAvecCode(false);
    LsAccordMode->SetAvecCode(false);
    LsEtatAtelier->Definir(etats);
    LsAccordMode->Definir(modes);
    CbAccord->OnChange = [this](QObject*) { AccordChange(); };
    // AfficherReparation also chooses a state while it fills the band. Without the two flags,
    // showing a document could mark it as modified.
    LsEtatAtelier->OnChange = [this](QObject*) {
        if (!FReparationEnMontre && !EnChargement())
            MarquerModifiee();
    };
    FeLignes->OnRecherche = [this](QObject*, int l, int c, const QString& t) { RechercherArticles(l, c, t); };
    FeLignes->OnPropositionChoisie = [this](QObject*, int l, int c, const TxCodeLibelle& p) {
        PropositionChoisie(l, c, p);
    };
    FeLignes->OnLigneProtegee = [this](QObject*, int l, QString& raison) { return LigneProtegee(l, raison); };
    FeLignes->OnMasquageRefuse = [this](QObject*, int l, QString& raison) { return MasquageRefuse(l, raison); };
    FeLignes->OnLignesChangees = [this](QObject*) { LignesChangees(); };
    if (ClasseExtensionDocument)
        FExtension = ClasseExtensionDocument(this, FContenuGeneral);
}

void TxVueFicheDevis::LibererExtension()
{
    delete FExtension;
    FExtension = nullptr;
}

// ----- Repair-order band

QVector<QWidget*> TxVueFicheDevis::ControlesReparation() const
{
    // DisposerReparation places these same controls, so a control added to the band has to go in
    // both. The delivery label and date are left out because other kinds of document use them too,
    // through TroisiemeChamp.
    return {EtEntree, DtEntree, ChEntreeHeure, ChRestitHeure, EtEtatAtelier, LsEtatAtelier, CbAccord, LsAccordMode, EtAccordLe};
}

void TxVueFicheDevis::AfficherReparation()
{
    if (!CbAccord)
        return;
    const bool ordre = EstOrdreReparation(FPiece);
    for (QWidget* w : ControlesReparation())
        w->setVisible(ordre);
    if (!ordre)
        return;
    FReparationEnMontre = true;
    // The guard lowers the flag on an exception too; left raised, it would silence the state list
    // and the agreement box.
    const auto fin = qScopeGuard([this] { FReparationEnMontre = false; });
    const TxReparation& r = FPiece.Reparation;
    // Charger runs AdapterAuType before PreparerAtelier, and that hides this pair with the other
    // variable fields. The band has to show it again.
    EtLivraison->show();
    DtLivraison->show();
    LsEtatAtelier->ChoisirCode(TxPiecesVente::EstEtatAtelier(r.EtatAtelier) ? r.EtatAtelier : QStringLiteral("NON_DEBUTE"));
    if (!r.EntreeLe.EstVide()) {
        DtEntree->SetValeur(r.EntreeLe.SansHeure());
        // Dates count in days, so removing the day leaves the hour: 45000.75 less 45000 gives
        // 0.75, which is 18:00.
        const DateHeure heure(r.EntreeLe.Jours() - r.EntreeLe.SansHeure().Jours());
        ChEntreeHeure->SetTexte(r.EntreeLe.AUneHeure() ? TexteHeure(heure) : QString());
    } else {
        DtEntree->SetValeur(DateHeure());
        ChEntreeHeure->SetTexte(QString());
    }
    ChRestitHeure->SetTexte(TexteHeure(r.HeureRestitution));
    CbAccord->SetCoche(r.Accord);
    LsAccordMode->ChoisirCode(TxPiecesVente::EstModeAccord(r.AccordMode) ? r.AccordMode : QStringLiteral("SIGNE"));
    AfficherAccord();
}

void TxVueFicheDevis::AfficherAccord()
{
    LsAccordMode->setEnabled(CbAccord->Coche());
    if (!CbAccord->Coche()) {
        EtAccordLe->SetTexte(QString());
        return;
    }
    const DateHeure le = FPiece.Reparation.AccordLe;
    EtAccordLe->SetTexte(Format(Traduire("le %s"),
                                {le.EstVide() ? QString()
                                              : le.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm"))}));
}

void TxVueFicheDevis::AccordChange()
{
    if (FReparationEnMontre || EnChargement())
        return;
    TxReparation& r = FPiece.Reparation;
    if (CbAccord->Coche()) {
        // A moment already recorded is kept. Unticking clears it, so ticking again records a new
        // one. The state of the box itself reaches FPiece later, in LireReparation.
        if (r.AccordLe.EstVide())
            r.AccordLe = DateHeure::Maintenant();
    } else {
        r.AccordLe = DateHeure();
    }
    AfficherAccord();
    MarquerModifiee();
}

// Returns true when there is no band to read, so other documents are not held back. On a refusal
// the field concerned shows the reason and takes the focus.
bool TxVueFicheDevis::LireReparation()
{
    if (!EstOrdreReparation(FPiece) || !CbAccord)
        return true;
    TxReparation& r = FPiece.Reparation;
    r.EtatAtelier = LsEtatAtelier->Valeur();
    DateHeure heure;
    if (!LireHeure(ChEntreeHeure->Texte(), heure)) {
        ChEntreeHeure->Refuser(Traduire(RefusHeure));
        ChEntreeHeure->Focaliser();
        return false;
    }
    // A negative count of days stands for no hour typed; zero is midnight and counts as an hour.
    const bool avecHeure = heure.Jours() >= 0;
    if (!DtEntree->Valeur().EstVide()) {
        const DateHeure jour = DtEntree->Valeur().SansHeure();
        if (avecHeure) {
            // The hour is a fraction of a day: 8h30 is 8.5 / 24, about 0.354, added to the day at
            // midnight.
            r.EntreeLe = jour + heure.Jours();
            ChEntreeHeure->SetTexte(TexteHeure(heure));
        } else {
            r.EntreeLe = jour;
        }
    } else if (avecHeure) {
        DtEntree->Refuser(Traduire("Le jour de l'entrée manque"));
        DtEntree->Focaliser();
        return false;
    } else {
        r.EntreeLe = DateHeure();
    }
    if (!LireHeure(ChRestitHeure->Texte(), heure)) {
        ChRestitHeure->Refuser(Traduire(RefusHeure));
        ChRestitHeure->Focaliser();
        return false;
    }
    // This hour is stored without its day, so "none" needs a marker of its own: -1, distinct from
    // midnight, which is 0.
    r.HeureRestitution = heure.Jours() >= 0 ? heure : DateHeure(-1);
    if (heure.Jours() >= 0)
        ChRestitHeure->SetTexte(TexteHeure(heure));
    r.Accord = CbAccord->Coche();
    r.AccordMode = r.Accord ? LsAccordMode->Valeur() : QString();
    return true;
}

// Returns the height the band takes, 30 or 0. FDroiteReparation is cleared first because
// DisposerSur uses it for the page's minimum width: a document without the band must not inherit
// the right edge of an earlier one.
int TxVueFicheDevis::DisposerReparation(int y)
{
    FDroiteReparation = 0;
    if (!EstOrdreReparation(FPiece) || !CbAccord)
        return 0;
    QWidget* p = FContenuGeneral;
    int x = 20;
    // Each call places one control and moves x past it and its gap. From 76, the day (118 + 6)
    // puts the hour at 200, and the hour (56 + 18) puts the delivery label at 274. A dy of 3
    // centres an 18 high control in the 24 high row.
    auto poser = [&](QWidget* w, int largeur, int hauteur, int apres, int dy = 0) {
        xPlacer(w, p, x, y + dy, largeur, hauteur);
        x += largeur + apres;
    };
    poser(EtEntree, 50, 24, 6);
    x = 76;
    poser(DtEntree, 118, 24, 6);
    poser(ChEntreeHeure, 56, 24, 18);
    poser(EtLivraison, EtLivraison->LargeurPour(EtLivraison->Texte()) + 4, 24, 6);
    poser(DtLivraison, 118, 24, 6);
    poser(ChRestitHeure, 56, 24, 18);
    poser(EtEtatAtelier, EtEtatAtelier->LargeurPour(EtEtatAtelier->Texte()) + 4, 24, 6);
    poser(LsEtatAtelier, 140, 24, 18);
    poser(CbAccord, 150, 18, 6, 3);
    poser(LsAccordMode, 130, 24, 8);
    poser(EtAccordLe, 170, 18, 0, 3);
    FDroiteReparation = x + 20;
    return 30;
}

void TxVueFicheDevis::PreparerAtelier()
{
    FPayeurGarantieVu = 0;
    if (FPiece.Existant && !FPiece.Vehicules.isEmpty())
        FPayeurGarantieVu = FPiece.Vehicules.first().IdVehicule;
    FPlacesSections.clear();
    FSectionsDemandees = false;
    AfficherReparation();
}

// ----- Extension and module mode

TxPieceVente TxVueFicheDevis::PieceCourante() const { return FPiece; }

bool TxVueFicheDevis::PieceModifiable() const { return FPiece.Modifiable() && FRegle.EstNul() && !Consultation(); }

void TxVueFicheDevis::MontrerExtension()
{
    if (!FExtension)
        return;
    FExtension->Montrer();
    if (FExtension->CacheVehicules())
        MontrerBandeVehicules();
    DisposerPages();
}

QVector<TxCodeLibelle> TxVueFicheDevis::ProposerExtension(const QString& texte)
{
    if (!FExtension)
        return {};
    try {
        return FExtension->Proposer(texte);
    } catch (...) {
        // The article proposals stand alone.
        return {};
    }
}

bool TxVueFicheDevis::LigneDeReferenceExtension(int ligne, const QString& texte, QString& valeur)
{
    if (!FExtension)
        return false;
    FLigneModule.Vider();
    if (!FExtension->LigneDeReference(texte, FLigneModule))
        return false;
    valeur = FLigneModule.Reference;
    // Queued, so that the rows are not rebuilt while the sheet is still handling this entry.
    // FLigneModule holds the line until then, and Qt drops the call if the editor is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this, ligne] { RemplacerParLigneModule(ligne); }, Qt::QueuedConnection);
    return true;
}

bool TxVueFicheDevis::AvantNumeroAcompteExtension() { return !FExtension || FExtension->AvantNumeroAcompte(); }

void TxVueFicheDevis::AvantImpressionExtension(TxDemandeImpression& demande)
{
    if (FExtension)
        FExtension->AvantImpression(demande);
}

void TxVueFicheDevis::ApresEnregistrementExtension()
{
    if (!FExtension || FPiece.Id <= 0)
        return;
    MontrerExtension();
    FExtension->ApresEnregistrement();
}

void TxVueFicheDevis::PoserModeModule(const QString& mode, bool garderLignes)
{
    if (!FExtension || !PieceModifiable() || !FeLignes->ValiderSaisie())
        return;
    LireFeuille();
    FPiece.ModeModule = mode;
    FExtension->Montrer();
    FTexteSansProposition.clear();
    if (!garderLignes)
        FPiece.Lignes.clear();
    // Vehicles and works leave the document when the extension hides their band, so nothing
    // remains in it that the screen no longer shows.
    if (FExtension->CacheVehicules()) {
        FPiece.Vehicules.clear();
        FPiece.Travaux.clear();
        FPiece.TravauxFaits.clear();
        if (garderLignes) {
            RemplirFeuille();
            FPiece.RangerSections();
        }
    }
    // Shown or hidden as the extension asks, with the document's vehicles.
    MontrerBandeVehicules();
    RemplirFeuille();
    Recalculer();
    MajEtatControles();
    MarquerModifiee();
    FExtension->Montrer();
    DisposerPages();
}

void TxVueFicheDevis::AjouterLignesModule(const QVector<TxLigneVente>& lignes)
{
    if (lignes.isEmpty() || !PieceModifiable() || !FeLignes->ValiderSaisie())
        return;
    LireFeuille();
    int32_t n = 0;
    // n becomes the highest order among the written lines. With 1 and 2 written and 3 and 4 blank,
    // n is 2, both blanks go, and two new lines take 3 and 4. A blank line between written ones
    // stays.
    for (const TxLigneVente& l : FPiece.Lignes)
        if (!l.EstBlanche())
            n = std::max(n, l.Ordre);
    // The sheet's free rows come back as blank lines after the last one:
    // the new lines take their place rather than going after them all.
    while (!FPiece.Lignes.isEmpty() && FPiece.Lignes.last().EstBlanche() && FPiece.Lignes.last().Ordre > n)
        FPiece.Lignes.removeLast();
    for (const TxLigneVente& l : lignes) {
        TxLigneVente c = l;
        c.Ordre = ++n;
        c.Id = 0;
        FPiece.Lignes.append(c);
    }
    RemplirFeuille();
    Recalculer();
    MajEtatControles();
    MarquerModifiee();
}

// Runs after the entry that asked for it, so it tests again that the document can be changed and
// that the row exists.
void TxVueFicheDevis::RemplacerParLigneModule(int i)
{
    if (!FExtension || !PieceModifiable() || i < 0 || !FeLignes->ValiderSaisie())
        return;
    LireFeuille();
    CompleterLignes();
    if (i >= FPiece.Lignes.size())
        return;
    TxLigneVente n = FLigneModule;
    // The order and id of the replaced line are carried over, so the row keeps its place and its
    // identity.
    n.Ordre = FPiece.Lignes[i].Ordre;
    n.Id = FPiece.Lignes[i].Id;
    FPiece.Lignes[i] = n;
    RemplirFeuille();
    Recalculer();
    MajEtatControles();
    MarquerModifiee();
    FeLignes->AllerA(i, clPu, false);
}

} // namespace zov
