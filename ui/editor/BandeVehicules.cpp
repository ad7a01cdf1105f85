/*
 * Keeps the editor's vehicle row in step with the lists copied from the document, where the first
 * element of FVehicules is the main vehicle. Putting in or removing a vehicle changes FVehicules,
 * then runs Afficher, which rebuilds the box, counter, links and workshop label, and only then
 * calls SignalerModification. FEnMontre is true during Afficher, so values written to the controls
 * are not taken for the user's input. Montrer loads the lists, while Disposer records the row's
 * position, without which PlacerLiens places nothing.
 */
#include "ui/editor/BandeVehicules.h"
#include "ui/editor/TravauxAPrevoir.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "ui/editor/BoiteVehicules.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Registre.h"

#include <algorithm>

namespace zov {

namespace {

const QString CleFicheVehicule = QStringLiteral("VEHICULES.FICHIER.FICHE");

// Blank parts are dropped before joining, so a missing one leaves no double space: {"A", " ", "B"}
// gives "A B".
QString Joindre(const QStringList& parties)
{
    QStringList r;
    for (const QString& p : parties)
        if (!Rogner(p).isEmpty())
            r << Rogner(p);
    return r.join(u' ');
}

// The VIN stands in for a missing registration, so a vehicle known by either one can be named in
// the box.
QString CodeVehicule(const QString& immatriculation, const QString& vin)
{
    return immatriculation.isEmpty() ? vin : immatriculation;
}

// 96-dpi width of a placed control.
int Largeur96(const QWidget* w, QWidget* page) { return w->width() * 96 / std::max(1, PixelsParPouce(page)); }

} // namespace

// The controls are created on the page, while the band itself belongs to the form. The works link
// and the workshop label start hidden, because MajLienTravaux and MajGarantie decide later whether
// there is something to show.
TxBandeVehiculesDocument::TxBandeVehiculesDocument(QObject* fiche, QWidget* page) : QObject(fiche), FPage(page)
{
    EtVehicule = new TZov_Etiquette(page);
    EtVehicule->setObjectName(QStringLiteral("EtVehicule"));
    EtVehicule->SetTexte(Traduire("Véhicule"));
    EtVehicule->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    LsVehicule = new TZov_ListeDeroulante(page);
    LsVehicule->setObjectName(QStringLiteral("LsVehicule"));
    LsVehicule->SetCompact(true);
    // The empty choice takes the main vehicle off the document: VehiculeSelectionne sees it as
    // data 0.
    LsVehicule->SetAvecVide(true);
    LsVehicule->SetIndication(Traduire("Aucun véhicule"));
    LsVehicule->OnSelection = [this](QObject*) { VehiculeSelectionne(); };
    LsVehicule->SetOnProposer([this](QObject*, const QString& t) { return Proposer(t); });
    LsVehicule->SetOnRechercher([this](QObject*) { Rechercher(); });
    LsVehicule->OnProposition = [this](QObject*, const TxCodeLibelle& e) { PropositionChoisie(e); };
    EtCompteur = new TZov_Etiquette(page);
    EtCompteur->setObjectName(QStringLiteral("EtCompteur"));
    EtCompteur->SetTexte(TraduireContexte(QStringLiteral("véhicule"), QStringLiteral("Compteur")));
    EtCompteur->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    NbCompteur = new TZov_Nombre(page);
    NbCompteur->setObjectName(QStringLiteral("NbCompteur"));
    NbCompteur->SetCompact(true);
    NbCompteur->SetDecimales(0);
    NbCompteur->SetUnite(QStringLiteral("km"));
    NbCompteur->SetAvecGroupes(true);
    NbCompteur->SetMinimum(0);
    NbCompteur->SetZeroVide(true);
    NbCompteur->OnChange = [this](QObject*) { CompteurChange(); };
    LnAutres = new TZov_Lien(page);
    LnAutres->setObjectName(QStringLiteral("LnAutres"));
    LnAutres->SetTexte(Traduire("Autres véhicules…"));
    LnAutres->OnClick = [this](QObject*) { OuvrirVehicules(); };
    LnTravaux = new TZov_Lien(page);
    LnTravaux->setObjectName(QStringLiteral("LnTravaux"));
    LnTravaux->SetTexte(Traduire("Travaux à prévoir…"));
    LnTravaux->OnClick = [this](QObject*) { OuvrirTravaux(); };
    LnTravaux->hide();
    EtAtelier = new TZov_Etiquette(page);
    EtAtelier->setObjectName(QStringLiteral("EtAtelier"));
    EtAtelier->SetRole(TxRoleTexte::rtFaible);
    EtAtelier->hide();
}

// FVisible is set first because the methods called below read it. The four fixed controls follow v
// alone; the links and the workshop label have conditions of their own, so showing the row does
// not force them to appear.
void TxBandeVehiculesDocument::SetVisible(bool v)
{
    FVisible = v;
    for (QWidget* w : QVector<QWidget*>{EtVehicule, LsVehicule, EtCompteur, NbCompteur})
        w->setVisible(v);
    LnAutres->setVisible(v && !FRivuraSeul);
    if (v)
        MajLienTravaux();
    else
        LnTravaux->hide();
    MajGarantie();
}

// Among what the row shows, only the warranty text is worked out from the day, so the vehicles and
// the box are left alone.
void TxBandeVehiculesDocument::SetJour(DateHeure v)
{
    if (v == FJour)
        return;
    FJour = v;
    MajGarantie();
}

// Only the link reacts at once. The box's list is read again at the next Afficher, so set this
// before Montrer for the list to match.
void TxBandeVehiculesDocument::SetRivuraSeul(bool v)
{
    FRivuraSeul = v;
    LnAutres->setVisible(FVisible && !v);
}

void TxBandeVehiculesDocument::Montrer(const QVector<TxVehiculeDePiece>& vehicules, int32_t idClient,
                                       const QVector<TxTravailDePiece>& travaux)
{
    // All the lists are stored before Afficher runs, because it prunes the work lines against the
    // vehicles: with the old vehicles still in place, the new lines could be dropped.
    FVehicules = vehicules;
    FIdClient = idClient;
    FTravaux = travaux;
    FFaits.clear();
    Afficher();
}

// The vehicles already on the document stay when the customer changes; only the box's choices are
// read again.
void TxBandeVehiculesDocument::ClientChange(int32_t idClient)
{
    if (idClient == FIdClient)
        return;
    FIdClient = idClient;
    Afficher();
}

void TxBandeVehiculesDocument::ClientChoisi()
{
    // ClientChange must already have given the customer, since FIdClient is what is searched here.
    // A document that carries a vehicle is never altered by this proposal.
    if (!FVisible || FIdClient <= 0 || !FVehicules.isEmpty() || !EstModifiable())
        return;
    try {
        int32_t seul = 0, actifs = 0;
        for (const TxVehiculeDeClient& v : TxVehicules::DuClient(FIdClient))
            if (v.Actif) {
                ++actifs;
                seul = v.Id;
            }
        // The variable seul holds the last active vehicle met, so it means something only at a
        // count of 1. With two active vehicles and one inactive, actifs is 2 and nothing is
        // chosen.
        if (actifs == 1)
            PoserVehicule(VehiculeDePiece(seul));
    } catch (const std::exception&) {
        // A proposal only: the document stays without vehicle.
    }
}

// The position and width are kept so that PlacerLiens can place the links again later, when a text
// changes, without the page's help. It is called with false here because the page is already
// laying out, and announcing would ask for another layout from inside this one.
int TxBandeVehiculesDocument::Disposer(int y, int largeur)
{
    if (!FVisible)
        return 0;
    const int d = FDecalage;
    xPlacer(EtVehicule, FPage, d + 20, y, 50, 24);
    xPlacer(LsVehicule, FPage, d + 76, y, 270, 24);
    xPlacer(EtCompteur, FPage, d + 361, y, 70, 24);
    xPlacer(NbCompteur, FPage, d + 437, y, 118, 24);
    FY = y;
    FLargeur = largeur;
    FLignes = PlacerLiens(false);
    return FLignes > 1 ? 52 : 30;
}

// The links and the workshop's label follow the counter, each whole: one
// that passes the row's end goes on to a second line, under the vehicle.
// Their lines changed since the page's layout, the page lays out again.
int TxBandeVehiculesDocument::PlacerLiens(bool annoncer)
{
    // Afficher can come here before the first Disposer, when the row has no width yet.
    if (FLargeur <= 0)
        return 1;
    // Example with no offset and a width of 900: fin is 880 and x starts at 570. A first link of
    // 150 ends at 720 and moves x to 742; a second of 150 would end at 892, so it goes to the
    // second line at x = 76, and x becomes 248.
    const int d = FDecalage, fin = FLargeur - 20;
    int x = d + 570, y = FY + 3, lignes = 1;
    auto placer = [&](QWidget* w, int largeur) {
        if (x + largeur > fin && lignes == 1) {
            lignes = 2;
            x = d + 76;
            y = FY + 29;
        }
        // There is no third line: what still passes the end is cut to the room left, but never
        // below 40.
        xPlacer(w, FPage, x, y, std::max(40, std::min(largeur, fin - x)), 18);
        x += largeur + 22;
    };
    LnAutres->AjusterLargeur();
    placer(LnAutres, Largeur96(LnAutres, FPage));
    LnTravaux->AjusterLargeur();
    // isHidden tells whether the link itself was hidden, so the test also holds while the page is
    // not on screen.
    if (!LnTravaux->isHidden())
        placer(LnTravaux, Largeur96(LnTravaux, FPage));
    if (!EtAtelier->isHidden())
        placer(EtAtelier, EtAtelier->LargeurPour(EtAtelier->Texte()));
    // FLignes is not updated here. Disposer sets it when the page lays out again, so until then
    // the difference is still seen.
    if (annoncer && lignes != FLignes && OnDisposer)
        OnDisposer();
    return lignes;
}

// The focus goes to what is still to be filled: the box without a vehicle, otherwise the counter.
void TxBandeVehiculesDocument::PrendreLaMain()
{
    if (!FVisible || !EstModifiable())
        return;
    if (FVehicules.isEmpty())
        LsVehicule->Focaliser();
    else if (NbCompteur->isEnabled())
        NbCompteur->Focaliser();
}

QString TxBandeVehiculesDocument::ImmatriculationDeCle(const QString& cle) const
{
    if (cle.isEmpty())
        return {};
    for (const TxVehiculeDePiece& v : FVehicules)
        if (v.Cle() == cle)
            return CodeVehicule(v.Immatriculation, v.Vin);
    return {};
}

// ----- Redisplay -------------------------------------------------------------------------

void TxBandeVehiculesDocument::Afficher()
{
    // The destructor lowers the flag on every way out, exceptions included; otherwise later input
    // would be ignored. It sets false rather than the former value, so Afficher must not be called
    // from within itself.
    struct Garde {
        bool& b;
        explicit Garde(bool& v) : b(v) { b = true; }
        ~Garde() { b = false; }
    } garde(FEnMontre);
    // The list comes first, because the choice below looks for the vehicle among its items.
    RemplirListe();
    if (!FVehicules.isEmpty()) {
        const TxVehiculeDePiece& v = FVehicules.first();
        // A passing vehicle has no record id, so its item carries -1, a value VehiculeSelectionne
        // leaves alone.
        const int32_t donnee = v.DePassage() ? -1 : v.IdVehicule;
        // The main vehicle may be missing from the list, being a passing one, inactive or another
        // customer's. It is then added, so that the box can still show it.
        if (!LsVehicule->ChoisirDonnee(donnee)) {
            LsVehicule->Ajouter(CodeVehicule(v.Immatriculation, v.Vin),
                                Joindre({v.Marque, v.Modele, v.DePassage() ? Traduire("(de passage)") : QString()}),
                                donnee);
            LsVehicule->ChoisirDonnee(donnee);
        }
        // Hours are used only when they are the sole reading: 1250.5 h with 0 km shows hours with
        // one decimal, but 1250.5 h with 80000 km shows kilometres, and so does a vehicle with
        // both at 0.
        FEnHeures = v.Heures > 0 && v.Kilometrage == 0;
        NbCompteur->setEnabled(true);
        NbCompteur->SetDecimales(FEnHeures ? 1 : 0);
        NbCompteur->SetUnite(FEnHeures ? QStringLiteral("h") : QStringLiteral("km"));
        NbCompteur->SetValeur(FEnHeures ? v.Heures : double(v.Kilometrage));
    } else {
        LsVehicule->ChoisirDonnee(0);
        FEnHeures = false;
        NbCompteur->SetDecimales(0);
        NbCompteur->SetUnite(QStringLiteral("km"));
        NbCompteur->SetValeur(0);
        // The disabled counter also serves as a sign: PrendreLaMain and FocaliserCompteur test it
        // before giving it the focus.
        NbCompteur->setEnabled(false);
    }
    LnAutres->SetTexte(FVehicules.size() < 2 ? Traduire("Autres véhicules…")
                                             : Format(Traduire("%d véhicules sur ce document…"), {int(FVehicules.size())}));
    // The order counts: lines of departed vehicles leave before the link counts them, and the
    // workshop data is read before the warranty text is made from it.
    ElaguerTravaux();
    MajLienTravaux();
    LireAtelier();
    MajGarantie();
}

void TxBandeVehiculesDocument::RemplirListe()
{
    LsVehicule->Vider();
    // Without a customer the list stays empty, except in the FRivuraSeul case, where -1 is passed
    // in place of a customer's id.
    if (FIdClient <= 0 && !FRivuraSeul)
        return;
    try {
        for (const TxVehiculeDeClient& v : TxVehicules::DuClient(FRivuraSeul ? -1 : FIdClient))
            if (v.Actif)
                LsVehicule->Ajouter(CodeVehicule(v.Immatriculation, v.Vin), Joindre({v.Marque, v.Modele}), v.Id);
    } catch (const std::exception&) {
        // The items read so far stay.
    }
}

// Removes the work lines and done marks of vehicles no longer on the document, so that saving does
// not read them back. Ids of 0 or less are refused, which keeps a passing vehicle from holding
// any.
void TxBandeVehiculesDocument::ElaguerTravaux()
{
    auto porte = [this](int32_t id) {
        return id > 0 && std::any_of(FVehicules.cbegin(), FVehicules.cend(), [id](const auto& v) { return v.IdVehicule == id; });
    };
    FTravaux.erase(std::remove_if(FTravaux.begin(), FTravaux.end(), [&](const TxTravailDePiece& t) { return !porte(t.IdVehicule); }),
                   FTravaux.end());
    // A done mark is only a work id, so its vehicle has to be looked up. A failed lookup counts as
    // 0, which porte refuses, and the mark goes.
    FFaits.erase(std::remove_if(FFaits.begin(), FFaits.end(),
                                [&](int32_t id) {
                                    int32_t v = 0;
                                    try {
                                        v = VehiculeDuTravail(id);
                                    } catch (const std::exception&) {
                                        v = 0;
                                    }
                                    return !porte(v);
                                }),
                 FFaits.end());
}

// The number adds the lines already on the document to those proposed for each vehicle with a
// record: 2 lines and 3 proposals give "(5)". With passing vehicles alone the link is hidden.
void TxBandeVehiculesDocument::MajLienTravaux()
{
    int n = int(FTravaux.size());
    bool surFichier = false;
    for (const TxVehiculeDePiece& v : FVehicules) {
        if (v.DePassage())
            continue;
        surFichier = true;
        try {
            n += int(TravauxAProposer(v.IdVehicule, FTravaux, FFaits).size());
        } catch (const std::exception&) {
            // Nothing added for this vehicle.
        }
    }
    LnTravaux->SetTexte(n > 0 ? Format(Traduire("Travaux à prévoir (%d)…"), {n}) : Traduire("Travaux à prévoir…"));
    LnTravaux->setVisible(FVisible && surFichier);
    // The new text may be wider or narrower, so the row is placed again, and the page is asked for
    // a layout if the number of lines changes.
    PlacerLiens();
}

void TxBandeVehiculesDocument::LireAtelier()
{
    // Emptied first, so that a passing vehicle or an empty document does not keep the data of the
    // previous main vehicle.
    FAtelier = TxAtelierVehicule();
    if (FVehicules.isEmpty() || FVehicules.first().IdVehicule <= 0)
        return;
    try {
        FAtelier = TxVehicules::PourAtelier(FVehicules.first().IdVehicule);
    } catch (const std::exception&) {
        FAtelier = TxAtelierVehicule();
    }
}

// Works from FAtelier as LireAtelier left it, with the day and the main vehicle's kilometres. It
// can therefore run at each counter change without reading the vehicle again.
void TxBandeVehiculesDocument::MajGarantie()
{
    const int32_t km = FVehicules.isEmpty() ? 0 : FVehicules.first().Kilometrage;
    QString texte, detail;
    if (!FVehicules.isEmpty()) {
        texte = FAtelier.Resume(FJour, km);
        detail = FAtelier.Detail(FJour, km);
    }
    EtAtelier->SetTexte(texte);
    EtAtelier->setToolTip(detail);
    // The label takes the stronger text role only while a warranty exists and still covers this
    // day and reading.
    EtAtelier->SetRole(FAtelier.AGarantie() && FAtelier.SousGarantie(FJour, km) ? TxRoleTexte::rtCorps
                                                                                : TxRoleTexte::rtFaible);
    EtAtelier->setVisible(FVisible && !texte.isEmpty());
    PlacerLiens();
}

// Silent while Afficher is running, so callers signal after it has returned; a call made inside it
// would be lost.
void TxBandeVehiculesDocument::SignalerModification()
{
    if (!FEnMontre && OnModifie)
        OnModifie(this);
}

// Without a callback the document counts as modifiable.
bool TxBandeVehiculesDocument::EstModifiable() const { return !OnModifiable || OnModifiable(); }

// ----- Changes ---------------------------------------------------------------------------

void TxBandeVehiculesDocument::PoserVehicule(const TxVehiculeDePiece& vehicule)
{
    // The loop starts at 1 because the former main vehicle leaves, and it skips the new one if it
    // was already further down: [A, B, C] with B chosen gives [B, C]. A passing vehicle has no id
    // to compare, so B and C both stay behind it.
    QVector<TxVehiculeDePiece> r{vehicule};
    for (int i = 1; i < FVehicules.size(); ++i)
        if (vehicule.IdVehicule <= 0 || FVehicules[i].IdVehicule != vehicule.IdVehicule)
            r << FVehicules[i];
    FVehicules = r;
    Afficher();
    SignalerModification();
}

bool TxBandeVehiculesDocument::PoserVehiculeDuFichier(int32_t idVehicule)
{
    // The record is read in full before anything is changed, so a failure leaves the document as
    // it was.
    TxVehiculeDePiece v;
    try {
        v = VehiculeDePiece(idVehicule);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le choix"), TxObjet::Le(Traduire("véhicule"))));
        return false;
    }
    PoserVehicule(v);
    return true;
}

void TxBandeVehiculesDocument::VehiculeSelectionne()
{
    if (FEnMontre)
        return;
    // Three cases: above 0 is a recorded vehicle, 0 the empty choice, and a negative value the
    // passing vehicle already shown, for which there is nothing to do.
    const int32_t d = LsVehicule->DonneeCourante();
    if (d > 0) {
        // Choosing the same vehicle again must not reload it, which would replace the document's
        // copy and the reading typed in it.
        if (!FVehicules.isEmpty() && FVehicules.first().IdVehicule == d)
            return;
        // The box already shows the refused choice; Afficher puts the real main vehicle back.
        if (!PoserVehiculeDuFichier(d))
            Afficher();
    } else if (d == 0 && !FVehicules.isEmpty()) {
        // The next vehicle moves up: emptying the box on [A, B] leaves B as the main one, and
        // Afficher shows it there.
        FVehicules.removeFirst();
        Afficher();
        SignalerModification();
    }
}

void TxBandeVehiculesDocument::CompteurChange()
{
    if (FEnMontre || FVehicules.isEmpty())
        return;
    // A reference, so the reading goes straight into the band's list. FEnHeures is not worked out
    // again here: the unit stays the same while the user types, even if hours pass through 0.
    TxVehiculeDePiece& v = FVehicules.first();
    if (FEnHeures)
        v.Heures = NbCompteur->Valeur();
    else
        v.Kilometrage = int32_t(NbCompteur->Valeur() + 0.5);
    MajGarantie();
    SignalerModification();
}

void TxBandeVehiculesDocument::OuvrirVehicules()
{
    if (!EstModifiable())
        return;
    // The dialog works on copies, so cancelling leaves the band untouched.
    QVector<TxVehiculeDePiece> vehicules = FVehicules;
    QVector<TxCleRenommee> renommages;
    if (!xSaisirVehicules(vehicules, FIdClient, renommages, FJour))
        return;
    FVehicules = vehicules;
    // Renamed keys are announced once the new vehicles are in place, so a listener that calls
    // ImmatriculationDeCle with the new key finds its vehicle.
    if (OnCleRenommee)
        for (const TxCleRenommee& r : renommages)
            OnCleRenommee(r.Avant, r.Apres);
    Afficher();
    SignalerModification();
}

void TxBandeVehiculesDocument::OuvrirTravaux()
{
    QVector<TxTravailDePiece> travaux = FTravaux;
    QVector<int32_t> faits = FFaits;
    // The dialog also opens on a document that cannot be changed, and is told so by its last
    // argument. The vehicles do not change here, so refreshing the link is enough.
    if (!xSaisirTravaux(travaux, faits, FVehicules, EstModifiable()))
        return;
    FTravaux = travaux;
    FFaits = faits;
    MajLienTravaux();
    SignalerModification();
}

// ----- Search and proposals --------------------------------------------------------------

QVector<TxCodeLibelle> TxBandeVehiculesDocument::Proposer(const QString& texte)
{
    QVector<TxCodeLibelle> r;
    // The search compares keys rather than the text as typed, and a key under two characters
    // proposes nothing.
    const QString k = CleImmatriculation(texte);
    if (k.size() < 2)
        return r;
    int exact = -1;
    const QString garage = Traduire("véhicule du garage");
    for (const TxVehiculePropose& p :
         TxVehicules::Proposer(texte, FRivuraSeul ? -1 : FIdClient, MaxPropositions)) {
        // The label reads "make model, customer". Outside the FRivuraSeul case, a vehicle without
        // a customer gets the garage mention instead, and commas appear only between parts that
        // exist.
        QString libelle = Joindre({p.Marque, p.Modele});
        if (!p.Client.isEmpty())
            libelle = libelle.isEmpty() ? p.Client : libelle + QStringLiteral(", ") + p.Client;
        if (p.IdClient == 0 && !FRivuraSeul)
            libelle = Rogner((libelle.isEmpty() ? QString() : libelle + QStringLiteral(", ")) + garage);
        // Keeps the place of the first vehicle whose registration key or VIN is exactly what was
        // typed.
        if (exact < 0
            && (p.ImmatCle.compare(k, Qt::CaseInsensitive) == 0 || p.Vin.compare(k, Qt::CaseInsensitive) == 0))
            exact = int(r.size());
        r << TxCodeLibelle{CodeVehicule(p.Immatriculation, p.Vin), libelle, p.Id, {}};
    }
    // Text accepted by DesigneLeRivura also brings in the list read with -1, up to
    // MaxPropositions, skipping inactive vehicles and those already found.
    if (FRivuraSeul && DesigneLeRivura(texte)) {
        try {
            for (const TxVehiculeDeClient& v : TxVehicules::DuClient(-1)) {
                if (r.size() >= MaxPropositions)
                    break;
                if (!v.Actif
                    || std::any_of(r.cbegin(), r.cend(), [&v](const TxCodeLibelle& e) { return e.Donnee == v.Id; }))
                    continue;
                r << TxCodeLibelle{CodeVehicule(v.Immatriculation, v.Vin), Joindre({v.Marque, v.Modele}), v.Id, {}};
            }
        } catch (const std::exception&) {
            // The vehicles found by their registration stay.
        }
    }
    // An exact match goes to the top. The list then ends there, so a registration already on file
    // is offered neither as a passing vehicle nor for creation.
    if (exact > 0)
        r.move(exact, 0);
    if (exact >= 0)
        return r;
    QVector<TxCodeLibelle> speciaux;
    const QString immat = FormaterImmatriculation(texte);
    if (!FRivuraSeul)
        speciaux << TxCodeLibelle{immat, Traduire("Véhicule de passage, sans fiche"), PropositionPassage, {}};
    // Creation is offered only if a form can be opened and the user has the right to create;
    // CreerVehicule checks both again.
    if (SurOuvrirFiche && Autorise(CleFicheVehicule, dCreer))
        speciaux << TxCodeLibelle{immat, Traduire("Créer le véhicule…"), PropositionCreation, {}};
    // A separator only between the vehicles and what follows them.
    if (!r.isEmpty() && !speciaux.isEmpty())
        r << TxCodeLibelle{QString(CodeSeparateur), QString(), 0, {}};
    // These entries are not counted against MaxPropositions. The separator carries data 0, which
    // PropositionChoisie ignores.
    r << speciaux;
    return r;
}

void TxBandeVehiculesDocument::PropositionChoisie(const TxCodeLibelle& element)
{
    if (!EstModifiable())
        return;
    const int32_t d = element.Donnee;
    if (d == PropositionPassage) {
        TxVehiculeDePiece v;
        v.Immatriculation = element.Code;
        PoserVehicule(v);
        FocaliserCompteur();
    } else if (d == PropositionCreation) {
        CreerVehicule(element.Code);
    } else if (d > 0) {
        // If it is already the main vehicle it is not reloaded, but its customer is still
        // proposed.
        if (FVehicules.isEmpty() || FVehicules.first().IdVehicule != d) {
            if (!PoserVehiculeDuFichier(d))
                return;
        }
        // The customer comes after the vehicle: if the editor answers by changing the customer,
        // ClientChoisi finds a vehicle in place and does not pick another.
        ProposerClientDuVehicule(d);
        FocaliserCompteur();
    }
}

void TxBandeVehiculesDocument::Rechercher()
{
    if (!EstModifiable())
        return;
    TxOptionsChoix options;
    QString titre = Traduire("Véhicule du document");
    if (FRivuraSeul) {
        titre = Traduire("Véhicule du garage");
        options.Indication = Traduire("Les véhicules du garage : ceux dont la fiche n'a pas de client.");
    } else {
        options.LibelleLibre = Traduire("Véhicule de passage, sans fiche");
    }
    // The typed text starts the search only when no item is selected; otherwise the box's text
    // names the current vehicle and would narrow the list to it.
    const QString texte = LsVehicule->IndexElement() < 0 ? LsVehicule->TexteRecherche() : QString();
    TxLigneChoix ligne;
    if (!xChoisirAvecOptions(titre, xSqlVehiculesSelon(FIdClient, FRivuraSeul),
                             {Traduire("Immatriculation"), Traduire("Marque"), Traduire("Modèle"), Traduire("Client"),
                              Traduire("VIN")},
                             {130, 120, 140, 270, 150}, ligne, texte, options))
        return;
    // A free choice with text becomes a registration directly; without text the vehicle is asked
    // for in a dialog, and cancelling it changes nothing.
    if (options.Libre) {
        TxVehiculeDePiece v;
        if (!options.TexteLibre.isEmpty())
            v.Immatriculation = FormaterImmatriculation(options.TexteLibre);
        else if (!xSaisirVehiculeDePiece(v, Traduire("Véhicule de passage")))
            return;
        PoserVehicule(v);
        FocaliserCompteur();
        return;
    }
    if (ligne.Id <= 0)
        return;
    try {
        // The vehicle is placed before its customer is read, so it stays on the document if that
        // second reading fails.
        PoserVehicule(VehiculeDePiece(ligne.Id));
        ProposerClientDuVehicule(ligne.Id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le choix"), TxObjet::Le(Traduire("véhicule"))));
    }
}

// Acts only on a document without a customer, so the one already chosen is never replaced.
void TxBandeVehiculesDocument::ProposerClientDuVehicule(int32_t idVehicule)
{
    if (FIdClient > 0 || idVehicule <= 0 || !OnClientDuVehicule)
        return;
    const TxVehicule v = TxVehicules::Lire(idVehicule);
    if (v.IdClient > 0)
        OnClientDuVehicule(v.IdClient);
}

void TxBandeVehiculesDocument::FocaliserCompteur()
{
    if (NbCompteur->isEnabled())
        NbCompteur->Focaliser();
}

void TxBandeVehiculesDocument::CreerVehicule(const QString& texte)
{
    if (!SurOuvrirFiche || !ExigerDroit(CleFicheVehicule, dCreer))
        return;
    // Noted before the form opens, so that FicheEnregistree can recognise the vehicle by its
    // registration key.
    FImmatAttendue = CleImmatriculation(texte);
    // The form opens beside the editor: the band takes the vehicle when it is saved.
    SurOuvrirFiche(CleFicheVehicule, ArgumentNouveauVehicule(FIdClient, texte), QStringLiteral("VEHICULES.FICHIER"));
}

void TxBandeVehiculesDocument::FicheEnregistree(const QString& cleVue)
{
    if (FImmatAttendue.isEmpty() || cleVue.compare(CleFicheVehicule, Qt::CaseInsensitive) != 0 || !EstModifiable())
        return;
    // Other vehicle forms may be saved meanwhile. As long as no record has the awaited
    // registration, the band goes on waiting.
    const int32_t id = TxVehicules::ImmatriculationPrise(FImmatAttendue, 0);
    if (id <= 0)
        return;
    // Cleared before the vehicle is placed, so that a later save of the same form does not put it
    // in again.
    FImmatAttendue.clear();
    if (PoserVehiculeDuFichier(id))
        ProposerClientDuVehicule(id);
}

} // namespace zov
