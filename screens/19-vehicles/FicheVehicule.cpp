/*
 * Builds, fills, checks and saves the record screen of one vehicle: a header, then sections for
 * the registration document, maintenance, documents, attachments and notes, plus a cost section in
 * some cases. Charger turns a key into FVehicule, Afficher copies it to the controls, and Ecrire
 * gathers the controls back into it before saving. Between those two moments the edits live in the
 * controls, the sub-pages and FHistorique, while titles and the secondary button go on reading
 * FVehicule. Programmatic changes run as loading so that change handlers can ignore them. Reloads
 * triggered by other screens arrive through DonneesChangeesAilleurs and try to keep the current
 * selections.
 */
#include "screens/19-vehicles/FicheVehicule.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/documents/NouvellePiece.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "screens/19-vehicles/Commun.h"
#include "screens/19-vehicles/Documents.h"
#include "screens/19-vehicles/Entretien.h"
#include "screens/19-vehicles/Garanties.h"
#include "screens/19-vehicles/MarquesModeles.h"
#include "screens/19-vehicles/PiecesJointes.h"
#include "screens/19-vehicles/Plaque.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Choix.h"
#include "ui/forms/ClesFiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QScrollArea>

#include <cmath>
#include <limits>

namespace zov {

namespace {

// The three .FICHE keys serve twice: they open the management screens, and DonneesChangeesAilleurs
// compares incoming keys with them to know which list to reload. Changing one changes both uses.
const QString CleMarques = QStringLiteral("VEHICULES.MARQUES.FICHE");
const QString CleModeles = QStringLiteral("VEHICULES.MODELES.FICHE");
const QString ClePeinture = QStringLiteral("VEHICULES.PEINTURE.FICHE");
const QString Separateur = QStringLiteral("  ·  ");

// Both pointers refer to string literals, which live as long as the program, so nothing is freed.
// The text is decoded as UTF-8 in Remplir because the labels hold accents. The code is what the
// record stores; the label is only displayed.
struct TxCodeFixe {
    const char* Code;
    const char* Libelle;
};

const TxCodeFixe Energies[] = {
    {"ES", "Essence"}, {"GO", "Gazole"}, {"EL", "Électricité"}, {"EH", "Essence et électricité, hybride"},
    {"EE", "Essence et électricité, hybride rechargeable"}, {"GH", "Gazole et électricité, hybride"},
    {"GL", "Gazole et électricité, hybride rechargeable"}, {"FE", "Superéthanol E85"}, {"GP", "GPL"},
    {"EG", "Essence et GPL"}, {"GN", "Gaz naturel"}, {"EN", "Essence et gaz naturel"}, {"H2", "Hydrogène"}};
const TxCodeFixe Genres[] = {
    {"VP", "Voiture particulière"}, {"CTTE", "Camionnette"}, {"VASP", "Véhicule spécialisé"}, {"CAM", "Camion"},
    {"TRR", "Tracteur routier"}, {"TCP", "Transport en commun de personnes"}, {"MTL", "Motocyclette légère"},
    {"MTT1", "Motocyclette, 25 kW au plus"}, {"MTT2", "Motocyclette"}, {"CL", "Cyclomoteur"},
    {"QM", "Quadricycle à moteur"}, {"TRA", "Tracteur agricole"}, {"REM", "Remorque"}, {"SREM", "Semi-remorque"}};
const TxCodeFixe Critairs[] = {{"0", "Crit'Air 0, électrique ou hydrogène"},
                               {"1", "Crit'Air 1"},
                               {"2", "Crit'Air 2"},
                               {"3", "Crit'Air 3"},
                               {"4", "Crit'Air 4"},
                               {"5", "Crit'Air 5"},
                               {"NC", "Non classé"}};
// ChoisirCode receives only KM or H for this table: Afficher replaces any other stored value with
// KM.
const TxCodeFixe Compteurs[] = {{"KM", "Les kilomètres"}, {"H", "Les heures de fonctionnement"}};

// N is deduced from the array, so a row added to a table needs no count elsewhere. Labels are
// translated when the list is filled, not when the static tables are initialised.
template <size_t N>
void Remplir(TZov_ListeDeroulante* l, const TxCodeFixe (&codes)[N])
{
    // Emptying first lets the method run again at each load without doubling the entries, and also
    // drops the foreign codes ChoisirCode added for the previous record.
    l->Vider();
    for (const TxCodeFixe& c : codes)
        l->Ajouter(QString::fromUtf8(c.Code), Traduire(QString::fromUtf8(c.Libelle)));
}

// A stored code the fixed list lacks is added under its own code: nothing
// stored is lost.
void ChoisirCode(TZov_ListeDeroulante* l, const QString& code)
{
    // The code is trimmed before the comparison, so a value padded with spaces still finds its
    // entry. An empty one clears the selection rather than adding a blank line.
    const QString c = Rogner(code);
    if (c.isEmpty()) {
        l->SetIndexElement(-1);
        return;
    }
    if (l->IndexDuCode(c) < 0)
        l->Ajouter(c, c);
    // The index is looked up again because the entry may just have been added. A stored "XX",
    // absent from Energies, becomes an entry with code and label "XX", is selected, and Ecrire
    // reads it back unchanged.
    l->SetIndexElement(l->IndexDuCode(c));
}

// The selected item's id, 0 without one.
int32_t Donnee(TZov_ListeDeroulante* l) { return l->IndexElement() >= 0 ? l->DonneeCourante() : 0; }

// An empty date gives an empty cell instead of a formatted placeholder.
QString Date(DateHeure d) { return d.EstVide() ? QString() : FormaterDateCourte(d.VersDate()); }

} // namespace

// The first column is the id; the six after it must stay in the order of the headings in
// ChoisirClientActif. The columns are upper-cased, so :F has to be bound to an upper-case LIKE
// pattern. The cast gives each use of :F the same type, whatever the width of the column beside
// it. COALESCE falls back to the country code when PAYS has no matching row, and the result stops
// at 200 clients, so a broad search may not show them all.
QString SqlChoixClientActif()
{
    return QStringLiteral(
        "SELECT V.ID_TIERS, V.CODE, V.NOM, V.VILLE, COALESCE(P.NOM, V.PAYS), V.TELEPHONE, V.PORTABLE"
        "  FROM V_CLIENTS V LEFT JOIN PAYS P ON P.CODE = V.PAYS"
        " WHERE V.ACTIF"
        "   AND (UPPER(V.CODE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.NOM) LIKE CAST(:F AS VARCHAR(250))"
        "     OR UPPER(V.VILLE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.CODE_POSTAL) LIKE CAST(:F AS VARCHAR(250))"
        "     OR UPPER(V.TELEPHONE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.PORTABLE) LIKE CAST(:F AS VARCHAR(250)))"
        " ORDER BY V.CODE FETCH FIRST 200 ROWS ONLY");
}

// The six headings and six widths go pairwise with the query's columns after the id; adding a
// column means changing the three together. The chosen row comes back through ligne, and the
// boolean tells whether there was a choice.
bool ChoisirClientActif(const QString& titre, TxLigneChoix& ligne)
{
    return xChoisirParmiTiersColonnes(titre, SqlChoixClientActif(),
                                      {Traduire("Code"), Traduire("Nom"), Traduire("Ville"), Traduire("Pays"),
                                       Traduire("Téléphone"), Traduire("Portable")},
                                      {110, 230, 150, 120, 120, 120}, ligne, QString(), QStringLiteral("V"),
                                      TxReferences::TexteListeVide(QStringLiteral("clients")));
}

// Converts a control's double for an integer field and throws rather than storing a truncated
// number. The champ argument is the caption quoted in the message, so the user knows which zone to
// correct.
int32_t Entier32(double valeur, const QString& champ)
{
    // Rounding comes before the range test, so the limit applies to the value really stored:
    // 2147483647.4 rounds to 2147483647 and passes, while 2147483647.5 rounds to 2147483648 and
    // throws. Halves move away from zero, so 1234.5 gives 1235. The cast is reached only by a
    // finite value in range, since converting any other would be undefined.
    const double v = std::round(valeur);
    if (!std::isfinite(v) || v > double(std::numeric_limits<int32_t>::max()) || v < 0)
        throw EZov(Format(Traduire("« %s » dépasse 2 147 483 647 : la fiche n'est pas enregistrée."), {champ}));
    return int32_t(v);
}

// ----- Construction ----------------------------------------------------------------

TxVueFicheVehicule::TxVueFicheVehicule(QWidget* parent) : TxVueFicheVehicule(parent, true) {}

// With construire at false the view has no controls until Construire is called. That matters for a
// derived class: C++ does not dispatch to its overrides while the base constructor runs, so a
// build started here would use the base versions.
TxVueFicheVehicule::TxVueFicheVehicule(QWidget* parent, bool construire) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche véhicule"));
    FVehicule = TxVehicule();
    if (construire)
        Construire();
}

// The header, registration and notes controls are created first, because the callbacks of the
// pages that follow read them. MajResume needs the header, the maintenance page and the warranty
// frame together, so it must not run before this method has created all three.
void TxVueFicheVehicule::Construire()
{
    ConstruireEntete();
    ConstruireCarte();
    ConstruireNotes();
    FPageEntretien = new TxPageEntretien(this, 1040, 388);
    // The maintenance page asks for the context when it needs it and gets what is on screen at
    // that moment, not the saved values. Only the creation date comes from FVehicule, as no
    // control edits it.
    FPageEntretien->OnContexte = [this] {
        return TxContexteEntretien{FLsGenre->Valeur(), FLsEnergie->Valeur(), FDtMec->Valeur(), FVehicule.CreeLe};
    };
    // Passed as a function, not as a value, so that the page follows a later switch between
    // consultation and editing.
    FPageEntretien->OnModifiable = [this] { return !Consultation(); };
    FPageEntretien->OnModifie = [this] {
        MajResume();
        MarquerModifiee();
    };
    FPagePiecesJointes = new TxPagePiecesJointesVehicule(this, 1040, 388);
    FPagePiecesJointes->OnModifiable = [this] { return !Consultation(); };
    FPagePiecesJointes->OnModifie = [this] {
        MajResume();
        MarquerModifiee();
    };
    FPageDocuments = new TxPageDocumentsVehicule(this, 1040, 388);
    // When AvecPrixRevient is false the page is not created, which is why the later uses test
    // FPageRevient first. Creating it does not make it visible: MontrerPrixRevient decides that
    // for each record.
    if (AvecPrixRevient()) {
        FPageRevient = new TxPageRevientVehicule(this, 1040, 388);
        FPageRevient->OnModifiable = [this] { return !Consultation(); };
        FPageRevient->OnModifie = [this] {
            MajResume();
            MarquerModifiee();
        };
    }
    Sections()->Ajouter(QStringLiteral("CARTE_GRISE"), Traduire("Carte grise"), FPageCarte, 59557);
    Sections()->Ajouter(QStringLiteral("ENTRETIEN"), Traduire("Entretien"), FPageEntretien->Page(), 59663);
    Sections()->Ajouter(QStringLiteral("DOCUMENTS"), Traduire("Documents"), FPageDocuments->Page(), 59327);
    Sections()->Ajouter(QStringLiteral("PIECES_JOINTES"), Traduire("Pièces jointes"), FPagePiecesJointes->Page(), 59171);
    Sections()->Ajouter(QStringLiteral("NOTES"), Traduire("Peinture, garantie, notes"), FPageNotes, 59280);
    if (FPageRevient)
        Sections()->Ajouter(QStringLiteral("PRIX_REVIENT"), Traduire("Prix de revient"), FPageRevient->Page(), 59327);
    Sections()->Activer(QStringLiteral("CARTE_GRISE"));
    DefinirTailleNaturelle(1040, 760);
    // Called last, once the controls of the header and of the sections exist.
    SurveillerControles(this);
}

QScrollArea* TxVueFicheVehicule::Page(int hauteur) { return PageVehicules(this, 1040, hauteur); }

void TxVueFicheVehicule::ConstruireEntete()
{
    // The header takes the theme's surface colour through a modified copy of its palette, so its
    // other colour roles stay as they were.
    QWidget* e = Entete();
    QPalette pal = e->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Surface));
    e->setPalette(pal);
    TxBlocs b(this, e, 3, 1040, 126);
    // The identity's captions are short and its lists show long hints
    // (« Aucun : un véhicule du garage »): it takes the room the follow-up
    // column's short captions leave.
    b.DefinirColonne(0, 20, 356, 106);
    b.DefinirColonne(1, 390, 320, 126);
    b.DefinirColonne(2, 724, 296, 112);
    auto nommer = [](QWidget* w, const char* nom) { w->setObjectName(QString::fromLatin1(nom)); };

    b.Groupe(0, Traduire("Identification"));
    FChImmat = new TZov_Plaque(e);
    nommer(FChImmat, "Immatriculation");
    b.Poser(0, FChImmat, Traduire("Immatriculation (A)"), true);
    FLsMarque = b.Liste(0, Traduire("Marque (D.1)"));
    nommer(FLsMarque, "Marque");
    FLsMarque->SetAvecCode(false);
    FLsMarque->SetAvecVide(true);
    FLsMarque->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("marques")));
    // A new brand also invalidates the model list, hence a dedicated handler where the model list
    // only marks the record as modified.
    FLsMarque->OnChange = [this](QObject*) { MarqueChoisie(); };
    FLsMarque->SetOnGerer([this](QObject*) { GererMarque(); });
    FLsModele = b.Liste(0, Traduire("Modèle (D.3)"));
    nommer(FLsModele, "Modele");
    FLsModele->SetAvecCode(false);
    FLsModele->SetAvecVide(true);
    FLsModele->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("modeles")));
    FLsModele->OnChange = [this](QObject*) { MarquerModifiee(); };
    FLsModele->SetOnGerer([this](QObject*) { GererModele(); });
    FChVin = b.Champ(0, Traduire("VIN (E)"), 20, true);
    nommer(FChVin, "Vin");
    FChVin->SetMajuscules(true);
    // The VIN is checked again at each change, but only to update the advice in the header; an odd
    // VIN does not prevent typing or saving.
    FChVin->OnChange = [this](QObject*) {
        ControlerVin();
        MarquerModifiee();
    };
    // Without a client zone the list is still created, hidden. Afficher can then store the client
    // in it and Ecrire read it back, so both work without a special case and an existing client id
    // is not lost on saving.
    if (AvecClient()) {
        FLsClient = b.Liste(0, Traduire("Client (C.1)"));
    } else {
        FLsClient = new TZov_ListeDeroulante(e);
        FLsClient->hide();
        AjouterZonesSansClient(b);
    }
    nommer(FLsClient, "Client");
    FLsClient->SetAvecVide(true);
    FLsClient->SetAvecCode(false);
    FLsClient->SetIndication(Traduire("Aucun : un véhicule du garage"));
    FLsClient->SetOnRechercher([this](QObject*) { ChercherClient(); });
    FLsClient->OnChange = [this](QObject*) { MarquerModifiee(); };

    b.Groupe(1, Traduire("Véhicule"));
    FChVersion = b.Champ(1, Traduire("Version"), 60, true);
    nommer(FChVersion, "Version");
    FDtMec = new TZov_Date(e);
    nommer(FDtMec, "DateMec");
    b.Poser(1, FDtMec, Traduire("1re immatriculation (B)"), true);
    FLsEnergie = b.Liste(1, Traduire("Énergie (P.3)"));
    nommer(FLsEnergie, "Energie");
    FLsGenre = b.Liste(1, Traduire("Genre (J.1)"));
    nommer(FLsGenre, "Genre");
    FLsCritair = b.Liste(1, Traduire("Crit'Air"));
    nommer(FLsCritair, "Critair");
    for (TZov_ListeDeroulante* l : {FLsEnergie, FLsGenre, FLsCritair})
        l->SetAvecVide(true);
    FLsCritair->SetAvecCode(false);
    // Shared by the date, energy and genre controls, the three that OnContexte hands to the
    // maintenance page. The page pointer is tested because these handlers are connected before the
    // page is created. During loading the refresh is skipped, since Afficher shows the page and
    // rebuilds the summary itself once the controls are filled.
    auto contexte = [this](QObject*) {
        MarquerModifiee();
        if (!EnChargement() && FPageEntretien) {
            FPageEntretien->ContexteChange();
            MajResume();
        }
    };
    FDtMec->OnChange = contexte;
    FLsEnergie->OnChange = contexte;
    FLsGenre->OnChange = contexte;
    FLsCritair->OnChange = [this](QObject*) { MarquerModifiee(); };

    b.Groupe(2, Traduire("Suivi"));
    FLsCompteur = b.Liste(2, Traduire("Compteur suivi"));
    nommer(FLsCompteur, "Compteur");
    // No blank choice here: a vehicle is followed either by kilometres or by hours, and Afficher
    // selects KM when the record says neither.
    FLsCompteur->SetAvecVide(false);
    FLsCompteur->SetAvecCode(false);
    FLsCompteur->OnChange = [this](QObject*) { MarquerModifiee(); };
    FNbKm = b.Nombre(2, Traduire("Kilométrage"), 0, true);
    nommer(FNbKm, "Kilometrage");
    FNbKm->SetUnite(QStringLiteral("km"));
    FNbKm->SetAvecGroupes(true);
    FNbKm->SetMinimum(0);
    FNbKm->SetZeroVide(true);
    // The warranty frame reads the mileage through OnKilometrage, so it has to be refreshed before
    // the summary is rebuilt. The pointer test covers the time before ConstruireNotes has created
    // the frame.
    FNbKm->OnChange = [this](QObject*) {
        MarquerModifiee();
        if (!EnChargement() && FCadreGaranties) {
            FCadreGaranties->Rafraichir();
            MajResume();
        }
    };
    FNbHeures = b.Nombre(2, Traduire("Heures"), 1, true);
    nommer(FNbHeures, "Heures");
    FNbHeures->SetUnite(QStringLiteral("h"));
    FNbHeures->SetMinimum(0);
    FNbHeures->SetZeroVide(true);
    FDtReleve = new TZov_Date(e);
    nommer(FDtReleve, "DateReleve");
    b.Poser(2, FDtReleve, Traduire("Relevé le"), true);
    FChParc = b.Champ(2, Traduire("N° de parc"), 20, true);
    nommer(FChParc, "NumeroParc");
    AjouterZonesSuivi(b);

    // Kept in a field because PlacerResume positions the summary again each time the VIN advice
    // appears or goes.
    FYResume = b.Bas() + 5;
    FEtiResume = AjouterEtiquette(e, QString(), 20, FYResume, 1000, TxRoleTexte::rtFaible);
    nommer(FEtiResume, "Resume");
    xPlacer(FEtiResume, e, 20, FYResume, 1000, 18);
    // The advice shares the summary's line and covers its right part, from 590 to 1020.
    // PlacerResume shortens the summary when there is advice, so that the two texts do not
    // overlap.
    FEtiConseil = AjouterEtiquette(e, QString(), 590, FYResume, 430, TxRoleTexte::rtFaible);
    nommer(FEtiConseil, "ConseilVin");
    FEtiConseil->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    xPlacer(FEtiConseil, e, 590, FYResume, 430, 18);
    // The height follows the lowest control of the blocks plus 28 units for the summary line, then
    // is scaled to the screen's density. Zones added by AjouterZonesSuivi or
    // AjouterZonesSansClient thus enlarge the header if they lower the bottom.
    DefinirHauteurEntete(zov::Echelle(b.Bas() + 28, PixelsParPouce(this)));
}

void TxVueFicheVehicule::ConstruireCarte()
{
    FPageCarte = Page(388);
    QWidget* p = FPageCarte->widget();
    TxBlocs b(this, p, 2, 1040, 220);
    // Both lambdas capture by reference and are used only inside this method; keeping one for a
    // later callback would leave it with references to dead locals.
    auto texte = [&](int col, const char* nom, const QString& titre, int longueur) {
        TZov_Champ* c = b.Champ(col, titre, longueur, true);
        c->setObjectName(QString::fromLatin1(nom));
        c->SetMajuscules(true);
        return c;
    };
    auto nombre = [&](int col, const char* nom, const QString& titre, int decimales, const QString& unite) {
        TZov_Nombre* n = b.Nombre(col, titre, decimales, true);
        n->setObjectName(QString::fromLatin1(nom));
        n->SetUnite(unite);
        n->SetMinimum(0);
        n->SetZeroVide(true);
        // Thousands are grouped for weights only. The test is on the unit text, so a weight zone
        // must be given the kg constant below.
        if (unite == QLatin1String("kg"))
            n->SetAvecGroupes(true);
        return n;
    };
    const QString kg = QStringLiteral("kg");
    FChAncienneImmat = texte(0, "AncienneImmat", Traduire("Ancienne immatriculation (A.1)"), 15);
    FChTypeVariante = texte(0, "TypeVariante", Traduire("Type, variante, version (D.2)"), 40);
    FChCnit = texte(0, "Cnit", Traduire("CNIT (D.2.1)"), 40);
    FNbF1 = nombre(0, "MasseF1", Traduire("Masse maxi technique (F.1)"), 0, kg);
    FNbF2 = nombre(0, "MasseF2", Traduire("PTAC (F.2)"), 0, kg);
    FNbF3 = nombre(0, "MasseF3", Traduire("PTRA (F.3)"), 0, kg);
    FNbG = nombre(0, "MasseG", Traduire("Masse en service (G)"), 0, kg);
    FNbG1 = nombre(0, "MasseG1", Traduire("Poids à vide (G.1)"), 0, kg);
    FDtCertificat = new TZov_Date(p);
    FDtCertificat->setObjectName(QStringLiteral("DateCertificat"));
    b.Poser(0, FDtCertificat, Traduire("Date du certificat (I)"), true);
    FChCategorie = texte(0, "Categorie", Traduire("Catégorie (J)"), 10);
    FChCarrosserieCe = texte(0, "CarrosserieCe", Traduire("Carrosserie CE (J.2)"), 15);
    FChCarrosserie = texte(1, "Carrosserie", Traduire("Carrosserie (J.3)"), 20);
    FChReception = texte(1, "Reception", Traduire("N° de réception (K)"), 40);
    FNbCylindree = nombre(1, "Cylindree", Traduire("Cylindrée (P.1)"), 0, QStringLiteral("cm³"));
    FNbPuissanceKw = nombre(1, "PuissanceKw", Traduire("Puissance nette (P.2)"), 2, QStringLiteral("kW"));
    FNbPuissanceFisc = nombre(1, "PuissanceFiscale", Traduire("Puissance fiscale (P.6)"), 0, QStringLiteral("CV"));
    FNbPlacesAssises = nombre(1, "PlacesAssises", Traduire("Places assises (S.1)"), 0, QString());
    FNbPlacesDebout = nombre(1, "PlacesDebout", Traduire("Places debout (S.2)"), 0, QString());
    FNbSonore = nombre(1, "NiveauSonore", Traduire("Niveau sonore (U.1)"), 1, QStringLiteral("dB"));
    FNbRegime = nombre(1, "RegimeMoteur", Traduire("Régime moteur (U.2)"), 0, QStringLiteral("tr/min"));
    FNbCo2 = nombre(1, "Co2", Traduire("CO2 (V.7)"), 2, QStringLiteral("g/km"));
    FChClasseEnv = texte(1, "ClasseEnvironnement", Traduire("Classe environnementale (V.9)"), 20);
    AjouterZonesCarteGrise(b);
    // Measured after AjouterZonesCarteGrise, so that the reminder stays under any zone added
    // there.
    const int y = b.Bas() + 12;
    FEtiRappel = AjouterEtiquette(
        p, Traduire("Les zones A, B, C.1, D.1, D.3, E, J.1 et P.3 de la carte grise sont dans l'en-tête de la fiche."),
        20, y, 1000, TxRoleTexte::rtFaible);
    FEtiRappel->setObjectName(QStringLiteral("RappelCarteGrise"));
    xPlacer(FEtiRappel, p, 20, y, 1000, 18);
    // The page is at least 388 units high and grows with its content: with y at 350 it keeps 388,
    // with y at 400 it becomes 430. The 30 units hold the 18 of the label and a margin of 12.
    p->setMinimumHeight(zov::Echelle(std::max(388, y + 30), PixelsParPouce(this)));
}

void TxVueFicheVehicule::ConstruireNotes()
{
    FPageNotes = Page(400);
    QWidget* p = FPageNotes->widget();
    TxBlocs b(this, p, 3, 1040, 126);
    b.Groupe(0, Traduire("Peinture"));
    FChCouleur = b.Champ(0, Traduire("Couleur"), 60, true);
    FChCouleur->setObjectName(QStringLiteral("Couleur"));
    FChCodeCouleur = b.Champ(0, Traduire("Code couleur"), 20, true);
    FChCodeCouleur->setObjectName(QStringLiteral("CodeCouleur"));
    FLsPeinture = b.Liste(0, Traduire("Code peinture"));
    FLsPeinture->setObjectName(QStringLiteral("Peinture"));
    FLsPeinture->SetAvecVide(true);
    FLsPeinture->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("tarifspeinture")));
    FLsPeinture->OnChange = [this](QObject*) { MarquerModifiee(); };
    // The current paint price is read at the click, and 0 is passed when none is selected.
    FLsPeinture->SetOnGerer([this](QObject*) {
        const int32_t id = Donnee(FLsPeinture);
        OuvrirFiche(ClePeinture, QStringLiteral("VEHICULES.PEINTURE"), QString::number(id));
    });
    // The memo starts under the last paint zone, however many there are, and takes the room left
    // above the check box. With yNote at 180 its height is 358 - 8 - 180 = 170, so it ends at 350
    // while the box starts at 361. A zone added to this column shortens the memo.
    const int yNote = b.Colonnes()[0].Dernier + 24 + 14;
    FMmNote = xPlacer(new TZov_Memo(p), p, 20, yNote, 320, 358 - 8 - yNote);
    FMmNote->setObjectName(QStringLiteral("Note"));
    FMmNote->SetTitre(Traduire("Notes"));
    FMmNote->SetOrthographe(true);
    FCbActif = xPlacer(new TZov_Case(p), p, 20, 361, 320, 24);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Véhicule actif"));
    FCbActif->OnChange = [this](QObject*) { MarquerModifiee(); };

    b.Groupe(1, Traduire("Garanties"));
    FCadreGaranties = new TxCadreGaranties(this, p, 360, 44, 320, 388);
    FCadreGaranties->OnModifiable = [this] { return !Consultation(); };
    // Clamps where Entier32 throws: this runs while the user is still editing, so an excessive
    // figure such as 3 000 000 000 is shown as 2147483647. The refusal comes when Ecrire saves.
    // MajResume applies the same rule, and the two should stay alike so that frame and summary
    // agree.
    FCadreGaranties->OnKilometrage = [this] { return int32_t(std::clamp(std::round(FNbKm->Valeur()), 0.0, 2147483647.0)); };
    FCadreGaranties->OnModifie = [this] {
        MajResume();
        MarquerModifiee();
    };

    b.Groupe(2, Traduire("Plaques et titulaires précédents"));
    FTabHistorique = new TZov_Tableau(p);
    FTabHistorique->setObjectName(QStringLiteral("Historique"));
    QVector<TxColonneTableau> colonnes{
        ColonneTableau(QStringLiteral("JUSQU_AU"), Traduire("Jusqu'au"), 80, ceFige),
        ColonneTableau(QStringLiteral("IMMAT"), Traduire("Immatriculation"), 104, ceFige),
        ColonneTableau(QStringLiteral("CLIENT"), TraduireContexte(QStringLiteral("véhicule"), QStringLiteral("Titulaire")), 132,
                       ceFige)};
    FTabHistorique->DefinirColonnes(colonnes);
    FTabHistorique->SetLignesLibres(false);
    FTabHistorique->SetLectureSeule(true);
    FTabHistorique->SetMessageVide(Traduire("Ni la plaque ni le titulaire n'ont changé."));
    // The table runs from 44 to 350, a height of 306, which leaves 8 units above the button placed
    // at 358.
    xPlacer(FTabHistorique, p, 700, 44, 320, 358 - 8 - 44);
    // The table holds no copy of the rows: each cell is read from FHistorique when asked for. The
    // bounds test covers a request for a row that has just been removed, until MajHistorique has
    // given the new row count.
    FTabHistorique->OnLireCellule = [this](QObject*, int l, int c) -> QString {
        if (l < 0 || l >= FHistorique.size())
            return {};
        const TxEtatAnterieur& h = FHistorique[l];
        switch (c) {
        case 0: return Date(h.JusquAu);
        case 1: return h.Immatriculation;
        default: return h.Client;
        }
    };
    FTabHistorique->OnLigneChangee = [this](QObject*, int l) { ChoisirLigneAvant(l); };
    FBtRetirerAvant = AjouterBouton(p, Traduire("Retirer la ligne"), 700, 358, 150, TxGenreBouton::gbSecondaire);
    FBtRetirerAvant->setObjectName(QStringLiteral("RetirerLigne"));
    xPlacer(FBtRetirerAvant, p, 700, 358, 150, 30);
    FBtRetirerAvant->OnClick = [this](QObject*) { RetirerLigneAvant(); };
}

// ----- Loading -------------------------------------------------------------------

void TxVueFicheVehicule::RemplirListesFixes()
{
    // Runs at each load, before Afficher selects any code, because ChoisirCode would otherwise add
    // the known codes as foreign ones.
    Remplir(FLsEnergie, Energies);
    Remplir(FLsGenre, Genres);
    Remplir(FLsCritair, Critairs);
    Remplir(FLsCompteur, Compteurs);
}

// A key is new when it is empty or recognised by EstCleNouveau, the same case-sensitive test that
// Charger uses.
bool TxVueFicheVehicule::EstNouvelle(const QString& cle)
{
    return cle.isEmpty() || EstCleNouveau(cle, Qt::CaseSensitive);
}

// Accepts three kinds of key. A positive number such as "12" reads that vehicle; a new-record key
// builds one from its CLIENT and IMMAT values; anything else, including an empty key or "0", gives
// a blank vehicle. An exception from Lire leaves before Afficher, so the controls are not filled
// from a half-read record.
void TxVueFicheVehicule::Charger(const QString& cle)
{
    // A wait for a model to be created belongs to the record that was on screen and must not
    // select a model in the next one.
    FAttendModele = false;
    RemplirListesFixes();
    bool ok = false;
    const int32_t id = cle.toInt(&ok);
    if (ok && id > 0) {
        FVehicule = TxVehicules::Lire(id);
    } else if (EstCleNouveau(cle, Qt::CaseSensitive)) {
        bool okClient = false;
        const int32_t client = ValeurCleNouveau(cle, QStringLiteral("CLIENT")).toInt(&okClient);
        // A CLIENT value that is missing, not a number or not positive leads to a vehicle without
        // a prepared client, not to an error.
        FVehicule = okClient && client > 0 ? TxVehicules::NouveauPourClient(client) : TxVehicules::Nouveau();
        FVehicule.Immatriculation = ValeurCleNouveau(cle, QStringLiteral("IMMAT"));
    } else {
        FVehicule = TxVehicules::Nouveau();
    }
    Afficher();
}

// The order matters. The brand must be selected before ChargerModeles, which reads it from the
// list; genre, energy and date must be set before the maintenance page is shown, as it can ask for
// them; MajResume comes last because it reads that page, the warranties and the mileage.
void TxVueFicheVehicule::Afficher()
{
    const TxVehicule& v = FVehicule;
    FChImmat->SetTexte(v.Immatriculation);
    // The list holds just the current client, not all of them; another one is brought in by
    // ChercherClient.
    FLsClient->Vider();
    if (v.IdClient > 0) {
        FLsClient->Ajouter(v.CodeClient, v.NomClient, v.IdClient);
        FLsClient->ChoisirDonnee(v.IdClient);
    } else {
        FLsClient->SetIndexElement(-1);
    }
    ChargerMarques();
    if (v.IdMarque > 0) {
        // A stored brand that the list does not offer is added from the record's own id and name.
        // Without this, opening and saving the vehicle would write 0 in place of its brand.
        if (!FLsMarque->ChoisirDonnee(v.IdMarque)) {
            FLsMarque->Ajouter(QString::number(v.IdMarque), v.Marque, v.IdMarque);
            FLsMarque->ChoisirDonnee(v.IdMarque);
        }
    } else {
        FLsMarque->SetIndexElement(-1);
    }
    ChargerModeles(v.IdModele, v.Modele);
    FChVersion->SetTexte(v.VersionModele);
    FChVin->SetTexte(v.Vin);
    FDtMec->SetValeur(v.DateMec);
    ChoisirCode(FLsEnergie, v.Energie);
    ChoisirCode(FLsGenre, v.Genre);
    ChoisirCode(FLsCritair, v.Critair);
    // Anything but "H" is shown as KM, an empty value included, and KM is then what the next save
    // writes.
    ChoisirCode(FLsCompteur, v.Compteur == QLatin1String("H") ? v.Compteur : QStringLiteral("KM"));
    FNbKm->SetValeur(v.Kilometrage);
    FNbHeures->SetValeur(v.Heures);
    FDtReleve->SetValeur(v.DateReleve);
    FChParc->SetTexte(v.NumeroParc);
    FChCouleur->SetTexte(v.Couleur);
    FChCodeCouleur->SetTexte(v.CodeCouleur);
    FCbActif->SetCoche(v.Actif);
    ChargerPeintures(v.IdTarifPeinture);
    FCadreGaranties->Montrer(v.Garanties);
    FHistorique = v.Historique;
    // The selected row belonged to the previous record. It is cleared before MajHistorique, which
    // uses it to enable the remove button.
    FLigneAvant = -1;
    MajHistorique();
    AfficherCarte();
    FMmNote->SetTexte(v.Note);
    ControlerVin();
    FPageEntretien->Montrer(v);
    FPageDocuments->Remplir(v.Id);
    FPagePiecesJointes->Montrer(v.PiecesJointes);
    if (FPageRevient)
        FPageRevient->Montrer(v);
    MontrerPrixRevient();
    MajResume();
}

// Needs the page, the right to see purchase prices, and either a vehicle without a client or a
// page that already has data. A client's vehicle with an empty page thus hides the section. The
// client is the one in FVehicule, so a change made in the list counts only after saving, and the
// page must be filled before this call because ADesDonnees is asked of it.
void TxVueFicheVehicule::MontrerPrixRevient()
{
    const bool voir = FPageRevient && Session().VoitPrixAchat() && (FVehicule.IdClient <= 0 || FPageRevient->ADesDonnees());
    Sections()->Montrer(QStringLiteral("PRIX_REVIENT"), voir);
}

// Mirror of LireCarte: a zone added to this section needs its line in both methods, otherwise it
// is either shown and not saved, or overwritten with what an unfilled control contains.
void TxVueFicheVehicule::AfficherCarte()
{
    const TxVehicule& v = FVehicule;
    FChAncienneImmat->SetTexte(v.AncienneImmat);
    FChTypeVariante->SetTexte(v.TypeVariante);
    FChCnit->SetTexte(v.Cnit);
    FNbF1->SetValeur(v.MasseF1);
    FNbF2->SetValeur(v.MasseF2);
    FNbF3->SetValeur(v.MasseF3);
    FNbG->SetValeur(v.MasseG);
    FNbG1->SetValeur(v.MasseG1);
    FDtCertificat->SetValeur(v.DateCertificat);
    FChCategorie->SetTexte(v.Categorie);
    FChCarrosserieCe->SetTexte(v.CarrosserieCe);
    FChCarrosserie->SetTexte(v.Carrosserie);
    FChReception->SetTexte(v.NumeroReception);
    FNbCylindree->SetValeur(v.Cylindree);
    FNbPuissanceKw->SetValeur(v.PuissanceKw);
    FNbPuissanceFisc->SetValeur(v.PuissanceFiscale);
    FNbPlacesAssises->SetValeur(v.PlacesAssises);
    FNbPlacesDebout->SetValeur(v.PlacesDebout);
    FNbSonore->SetValeur(v.NiveauSonore);
    FNbRegime->SetValeur(v.RegimeMoteur);
    FNbCo2->SetValeur(v.Co2);
    FChClasseEnv->SetTexte(v.ClasseEnvironnement);
}

void TxVueFicheVehicule::ChargerMarques()
{
    // The id is noted before the list is emptied, then selected again, because positions can shift
    // when brands are added or renamed.
    const int32_t avant = Donnee(FLsMarque);
    FLsMarque->Vider();
    for (const TxMarqueVehicule& m : TxMarquesVehicule::Liste(true))
        FLsMarque->Ajouter(QString::number(m.Id), m.Nom, m.Id);
    if (avant > 0)
        FLsMarque->ChoisirDonnee(avant);
}

// Fills the list for the brand currently selected and then selects id, or nothing when id is 0.
// FModelesProposes keeps only the ids that came from the brand's list, which ModelesRecharges
// compares before and after a reload.
void TxVueFicheVehicule::ChargerModeles(int32_t id, const QString& libelle)
{
    FLsModele->Vider();
    FModelesProposes.clear();
    const int32_t marque = Donnee(FLsMarque);
    if (marque > 0)
        for (const TxModeleVehicule& m : TxModelesVehicule::Liste(marque, true)) {
            FLsModele->Ajouter(QString::number(m.Id), m.Nom, m.Id);
            FModelesProposes << m.Id;
        }
    // A current model outside the list is added under its label, so that the vehicle keeps it.
    // With 3 and 7 on offer and id 15, the list shows three entries while FModelesProposes remains
    // 3 and 7. Without a label there is nothing to show, so no entry is added and the selection
    // ends up empty.
    if (id > 0 && !FModelesProposes.contains(id) && !Rogner(libelle).isEmpty())
        FLsModele->Ajouter(QString::number(id), libelle, id);
    if (id <= 0 || !FLsModele->ChoisirDonnee(id))
        FLsModele->SetIndexElement(-1);
    FLsModele->SetIndication(marque > 0 ? QString() : Traduire("Choisissez d'abord la marque"));
}

// Tries the offered prices first and, if the stored one is not among them, reads it alone by its
// id and adds it. A vehicle can therefore keep a price that is no longer in the list.
void TxVueFicheVehicule::ChargerPeintures(int32_t id)
{
    FLsPeinture->Vider();
    for (const TxTarifPeinture& t : TxTarifsPeinture::Liste(true))
        FLsPeinture->Ajouter(t.Code, t.Libelle, t.Id);
    if (id <= 0) {
        FLsPeinture->SetIndexElement(-1);
        return;
    }
    if (FLsPeinture->ChoisirDonnee(id))
        return;
    try {
        const TxTarifPeinture t = TxTarifsPeinture::Lire(id);
        FLsPeinture->Ajouter(t.Code, t.Libelle, t.Id);
        FLsPeinture->ChoisirDonnee(id);
    } catch (const std::exception&) {
        // A paint price gone since: no choice, silently.
        FLsPeinture->SetIndexElement(-1);
    }
}

void TxVueFicheVehicule::MarqueChoisie()
{
    // While loading, the brand is set by the program, and Afficher fills the models itself with
    // the stored one. Reacting here would clear the model and mark an untouched record as
    // modified.
    if (EnChargement())
        return;
    FAttendModele = false;
    // A model belongs to one brand, so the former choice is dropped and the list refilled for the
    // new brand.
    ChargerModeles(0, QString());
    MarquerModifiee();
}

// Reloads the models after a change made in their own screen and, if this record asked for a new
// model through GererModele, selects the one just created. It finds it by comparing the offered
// ids before and after: from 3 and 7 to 3, 7 and 12, the new one is 12.
void TxVueFicheVehicule::ModelesRecharges()
{
    // These three are read before the reload, which empties both the list and FModelesProposes.
    const QVector<int32_t> avant = FModelesProposes;
    const int32_t choisi = Donnee(FLsModele);
    const QString libelle = FLsModele->Libelle();
    ExecuterEnChargement([&] { ChargerModeles(choisi, libelle); });
    // Nothing is selected automatically if no creation was requested, if a model is already
    // chosen, or in consultation.
    if (!FAttendModele || choisi > 0 || Consultation())
        return;
    QVector<int32_t> nouveaux;
    for (int32_t id : FModelesProposes)
        if (!avant.contains(id))
            nouveaux << id;
    // With several new models there is no telling which one was meant, and with none it has not
    // arrived yet. FAttendModele stays set in both cases, so a later reload can still find a
    // single new one.
    if (nouveaux.size() != 1)
        return;
    FAttendModele = false;
    // Done outside the loading block and marked as modified: unlike the reload, this really
    // changes the vehicle.
    if (FLsModele->ChoisirDonnee(nouveaux[0]))
        MarquerModifiee();
}

// The list reloads run as loading, so that refreshing them does not make the record look edited.
// Any key other than the three lists refreshes the vehicle's documents, since a document may have
// been saved elsewhere.
void TxVueFicheVehicule::DonneesChangeesAilleurs(const QString& cle)
{
    TxVueFiche::DonneesChangeesAilleurs(cle);
    if (cle.compare(CleMarques, Qt::CaseInsensitive) == 0) {
        ExecuterEnChargement([&] { ChargerMarques(); });
    } else if (cle.compare(CleModeles, Qt::CaseInsensitive) == 0) {
        ModelesRecharges();
    } else if (cle.compare(ClePeinture, Qt::CaseInsensitive) == 0) {
        const int32_t id = Donnee(FLsPeinture);
        ExecuterEnChargement([&] { ChargerPeintures(id); });
    } else {
        FPageDocuments->Remplir(FVehicule.Id);
    }
}

void TxVueFicheVehicule::GererMarque()
{
    OuvrirFiche(CleMarques, QStringLiteral("VEHICULES.MARQUES"), QString::number(Donnee(FLsMarque)));
}

// With a model selected, opens that model; otherwise opens a new one for the current brand and
// notes that this record is waiting for it.
void TxVueFicheVehicule::GererModele()
{
    const int32_t modele = Donnee(FLsModele);
    if (modele > 0) {
        OuvrirFiche(CleModeles, QStringLiteral("VEHICULES.MODELES"), QString::number(modele));
        return;
    }
    const int32_t marque = Donnee(FLsMarque);
    // Set only when a brand is chosen, because without one ChargerModeles offers no models among
    // which a new one could be recognised.
    FAttendModele = marque > 0;
    OuvrirFiche(CleModeles, QStringLiteral("VEHICULES.MODELES"), ArgumentNouveauModele(marque));
}

void TxVueFicheVehicule::ChercherClient()
{
    TxLigneChoix ligne;
    if (!ChoisirClientActif(Traduire("Client du véhicule"), ligne) || ligne.Id <= 0)
        return;
    // The chosen client replaces the list's single entry. FVehicule keeps the former client until
    // Ecrire, so the subtitle and the secondary button do not change before saving.
    FLsClient->Vider();
    FLsClient->Ajouter(ligne.Code, ligne.Libelle, ligne.Id);
    FLsClient->ChoisirDonnee(ligne.Id);
    MarquerModifiee();
}

// ----- VIN, summary, history -------------------------------------------------------

void TxVueFicheVehicule::ControlerVin()
{
    // Advice only: an empty VIN shows none, and an invalid one is reported but still accepted by
    // Valider, which merely tests whether it is empty.
    const QString vin = Rogner(FChVin->Texte());
    FEtiConseil->SetTexte(vin.isEmpty() || VinValide(vin)
                              ? QString()
                              : Traduire("VIN à vérifier : dix-sept signes, sans I, O ni Q. Il s'enregistre tel quel."));
    PlacerResume();
}

void TxVueFicheVehicule::PlacerResume()
{
    // At 560 wide the summary ends at 580, 10 units before the advice; without advice it takes the
    // full 1000.
    xPlacer(FEtiResume, Entete(), 20, FYResume, FEtiConseil->Texte().isEmpty() ? 1000 : 560, 18);
}

// Assembles the maintenance due date, the work to do and the warranty, leaving out the empty ones
// so that no separator stands alone. It reads the sub-pages and controls, so the line reflects
// unsaved edits.
void TxVueFicheVehicule::MajResume()
{
    int niveau = 0;
    bool urgent = false;
    QStringList parts;
    for (const QString& t : {FPageEntretien->ResumeEcheance(niveau), FPageEntretien->ResumeTravaux(urgent)})
        if (!t.isEmpty())
            parts << t;
    // A temporary vehicle carries the warranties and mileage on screen, because ResumeGarantie is
    // a method of the record. Writing them into FVehicule instead would change the loaded record
    // before any save.
    TxVehicule v;
    v.Vider();
    v.Garanties = FCadreGaranties->Lire();
    const int32_t km = int32_t(std::clamp(std::round(FNbKm->Valeur()), 0.0, 2147483647.0));
    v.Kilometrage = km;
    const QString garantie = v.ResumeGarantie(DateHeure::Depuis(JourCourant()), km);
    if (!garantie.isEmpty())
        parts << garantie;
    FEtiResume->SetTexte(parts.join(Separateur));
    // The most serious state wins: level 2 or more gives the danger colour even if work is urgent;
    // level 1, or urgent work at level 0, gives the alert colour.
    FEtiResume->SetCouleur(niveau >= 2             ? Couleurs().Danger
                               : niveau == 1 || urgent ? Couleurs().Alerte
                                                       : Couleurs().TexteFaible);
}

// To be called after any change to FHistorique or FLigneAvant: the table knows only the row count
// given here, and the button depends on both.
void TxVueFicheVehicule::MajHistorique()
{
    FTabHistorique->SetNbLignes(int(FHistorique.size()));
    FTabHistorique->update();
    FBtRetirerAvant->setEnabled(!Consultation() && FLigneAvant >= 0 && FLigneAvant < FHistorique.size());
}

void TxVueFicheVehicule::ChoisirLigneAvant(int ligne)
{
    // A row outside the history becomes -1, the single value for no selection, so that the button
    // and RetirerLigneAvant can rely on it.
    FLigneAvant = ligne >= 0 && ligne < FHistorique.size() ? ligne : -1;
    FBtRetirerAvant->setEnabled(!Consultation() && FLigneAvant >= 0);
}

void TxVueFicheVehicule::RetirerLigneAvant()
{
    // Checked again although the button is disabled in these cases, because removeAt needs a valid
    // index.
    if (Consultation() || FLigneAvant < 0 || FLigneAvant >= FHistorique.size())
        return;
    FHistorique.removeAt(FLigneAvant);
    // The selection stays at the same position, now the following row, or steps back at the end.
    // Removing row 2 of 0 to 2 leaves two rows and selects 1; removing the only row gives -1. The
    // removal reaches the database only when Ecrire saves.
    if (FLigneAvant >= FHistorique.size())
        FLigneAvant = int(FHistorique.size()) - 1;
    MajHistorique();
    MarquerModifiee();
}

// ----- Checks and saving -----------------------------------------------------------

bool TxVueFicheVehicule::Valider()
{
    const QString immat = FormaterImmatriculation(FChImmat->Texte());
    // Either the plate or the VIN is enough, and TitreOnglet relies on it to have something to
    // show. The error is placed on the plate, the zone asked for first.
    if (immat.isEmpty() && Rogner(FChVin->Texte()).isEmpty()) {
        FChImmat->Refuser(Traduire("Indiquez l'immatriculation, ou à défaut le VIN"));
        FChImmat->Focaliser();
        return false;
    }
    // The plate is looked up in its formatted form, and the vehicle's own id goes along so that
    // another vehicle can be told from this one.
    if (TxVehicules::ImmatriculationPrise(immat, FVehicule.Id) > 0) {
        FChImmat->Refuser(Traduire("Cette immatriculation est déjà celle d'un autre véhicule"));
        FChImmat->Focaliser();
        return false;
    }
    return true;
}

// Writes straight into FVehicule, and Entier32 can throw halfway through, so it must be called
// inside the try of Ecrire, which puts the former record back. Power in kW, noise level and CO2
// keep their decimals and do not go through Entier32.
void TxVueFicheVehicule::LireCarte()
{
    TxVehicule& v = FVehicule;
    v.AncienneImmat = FChAncienneImmat->Texte();
    v.TypeVariante = Rogner(FChTypeVariante->Texte());
    v.Cnit = Rogner(FChCnit->Texte());
    v.MasseF1 = Entier32(FNbF1->Valeur(), Traduire("Masse maxi technique (F.1)"));
    v.MasseF2 = Entier32(FNbF2->Valeur(), Traduire("PTAC (F.2)"));
    v.MasseF3 = Entier32(FNbF3->Valeur(), Traduire("PTRA (F.3)"));
    v.MasseG = Entier32(FNbG->Valeur(), Traduire("Masse en service (G)"));
    v.MasseG1 = Entier32(FNbG1->Valeur(), Traduire("Poids à vide (G.1)"));
    v.DateCertificat = FDtCertificat->Valeur();
    v.Categorie = Rogner(FChCategorie->Texte());
    v.CarrosserieCe = Rogner(FChCarrosserieCe->Texte());
    v.Carrosserie = Rogner(FChCarrosserie->Texte());
    v.NumeroReception = Rogner(FChReception->Texte());
    v.Cylindree = Entier32(FNbCylindree->Valeur(), Traduire("Cylindrée (P.1)"));
    v.PuissanceKw = FNbPuissanceKw->Valeur();
    v.PuissanceFiscale = Entier32(FNbPuissanceFisc->Valeur(), Traduire("Puissance fiscale (P.6)"));
    v.PlacesAssises = Entier32(FNbPlacesAssises->Valeur(), Traduire("Places assises (S.1)"));
    v.PlacesDebout = Entier32(FNbPlacesDebout->Valeur(), Traduire("Places debout (S.2)"));
    v.NiveauSonore = FNbSonore->Valeur();
    v.RegimeMoteur = Entier32(FNbRegime->Valeur(), Traduire("Régime moteur (U.2)"));
    v.Co2 = FNbCo2->Valeur();
    v.ClasseEnvironnement = Rogner(FChClasseEnv->Texte());
}

QString TxVueFicheVehicule::Ecrire()
{
    // Gathered into a copy: a refused save leaves the record as loaded.
    const TxVehicule avant = FVehicule;
    // v is FVehicule itself, so the values are replaced one by one as they are read. An exception
    // from a conversion, a sub-page or the save itself restores avant and is thrown again for the
    // caller to report; the controls keep what the user typed.
    try {
        TxVehicule& v = FVehicule;
        v.Immatriculation = FChImmat->Texte();
        v.IdClient = Donnee(FLsClient);
        v.IdMarque = Donnee(FLsMarque);
        v.IdModele = Donnee(FLsModele);
        v.VersionModele = Rogner(FChVersion->Texte());
        v.Vin = FChVin->Texte();
        v.DateMec = FDtMec->Valeur();
        v.Energie = FLsEnergie->Valeur();
        v.Genre = FLsGenre->Valeur();
        v.Critair = FLsCritair->Valeur();
        v.Compteur = FLsCompteur->Valeur();
        v.Kilometrage = Entier32(FNbKm->Valeur(), Traduire("Kilométrage"));
        v.Heures = FNbHeures->Valeur();
        v.DateReleve = FDtReleve->Valeur();
        v.NumeroParc = Rogner(FChParc->Texte());
        v.Couleur = Rogner(FChCouleur->Texte());
        v.CodeCouleur = Rogner(FChCodeCouleur->Texte());
        v.Actif = FCbActif->Coche();
        v.IdTarifPeinture = Donnee(FLsPeinture);
        v.Garanties = FCadreGaranties->Lire();
        v.Historique = FHistorique;
        // The sub-pages hold their own edits and add them here; a page left out would save its
        // part as it was loaded.
        FPageEntretien->Lire(v);
        v.PiecesJointes = FPagePiecesJointes->Lire();
        // Without the right the purchase stays as loaded.
        if (Session().VoitPrixAchat() && FPageRevient)
            FPageRevient->Lire(v);
        LireCarte();
        v.Note = FMmNote->Texte();
        // The save works on its own copy, which then replaces FVehicule, so that what it may have
        // completed, such as the id returned at the end, is in the record.
        TxVehicule aEnregistrer = v;
        const int32_t id = EnregistrerVehicule(aEnregistrer);
        FVehicule = aEnregistrer;
        if (id <= 0)
            return {};
    } catch (const std::exception&) {
        FVehicule = avant;
        throw;
    }
    // Shows the record as saved, since the plates and the VIN were passed on exactly as typed and
    // may come back in another form. Running it as loading keeps these updates from marking the
    // record as modified. The cost page is filled before MontrerPrixRevient, which also takes the
    // newly saved client into account.
    ExecuterEnChargement([&] {
        FChImmat->SetTexte(FVehicule.Immatriculation);
        FChVin->SetTexte(FVehicule.Vin);
        FChAncienneImmat->SetTexte(FVehicule.AncienneImmat);
        FHistorique = FVehicule.Historique;
        FLigneAvant = -1;
        MajHistorique();
        ControlerVin();
        FPageEntretien->Montrer(FVehicule);
        FCadreGaranties->Montrer(FVehicule.Garanties);
        FPagePiecesJointes->Montrer(FVehicule.PiecesJointes);
        if (FPageRevient)
            FPageRevient->Montrer(FVehicule);
        MontrerPrixRevient();
        MajResume();
    });
    return QString::number(FVehicule.Id);
}

bool TxVueFicheVehicule::SupprimerFiche()
{
    // The result is true whenever the call returns; a failure can leave this method only as an
    // exception.
    TxVehicules::Supprimer(FVehicule.Id);
    return true;
}

// ----- Secondary action -----------------------------------------------------------

bool TxVueFicheVehicule::BoutonSecondaire(QString& libelle, int& glyphe, bool& actif)
{
    glyphe = 59663;
    // A vehicle with a client gets a repair order, one without a client an internal transfer. A
    // new record shows the repair order disabled, because a document needs a stored vehicle id.
    // The choice follows FVehicule, not the client list being edited.
    const bool stocke = !FVehicule.EstNouveau();
    if (!stocke || FVehicule.IdClient > 0) {
        libelle = Traduire("Nouvel ordre de réparation");
        actif = stocke && Autorise(QStringLiteral("VENTES.OR"), dCreer);
    } else {
        libelle = Traduire("Nouvelle cession interne");
        actif = Autorise(QStringLiteral("VENTES.CESSIONS"), dCreer);
    }
    return true;
}

void TxVueFicheVehicule::ExecuterSecondaire()
{
    if (FVehicule.EstNouveau())
        return;
    // Must follow the same rule as BoutonSecondaire, or the button would open something other than
    // its label says.
    const bool cession = FVehicule.IdClient <= 0;
    const QString droit = cession ? QStringLiteral("VENTES.CESSIONS") : QStringLiteral("VENTES.OR");
    // The right is demanded again at the moment of the action, and nothing is created when no
    // handler is connected to open the result.
    if (!ExigerDroit(droit, dCreer) || !SurOuvrirFiche)
        return;
    // The document is built from the saved client and vehicle id, so pending edits would be
    // missing from it.
    if (Modifiee()) {
        Informer(TraduirePhrase("Enregistrez d'abord la fiche du véhicule."));
        return;
    }
    try {
        TxPieceVente piece = cession ? TxPiecesVente::Nouvelle(QStringLiteral("CESINT"))
                                     : TxPiecesVente::NouvellePourClient(FVehicule.IdClient, QStringLiteral("ORCLI"));
        piece.Vehicules = {VehiculeDePiece(FVehicule.Id)};
        // The new document is left in the waiting store, and the opened record receives only its
        // key. The screen name derives from the right: VENTES.OR gives VENTES.OR.FICHE.
        const QString cle = DeposerPieceEnAttente(piece);
        SurOuvrirFiche(droit + QStringLiteral(".FICHE"), cle, droit);
    } catch (const std::exception& e) {
        const TxObjet document = cession ? TxObjet::La(Traduire("cession interne")) : TxObjet::L(Traduire("ordre de réparation"));
        MontrerException(e, {}, EchecDe(Traduire("La création"), document));
    }
}

// ----- Titles ----------------------------------------------------------------------

QString TxVueFicheVehicule::TitreOnglet()
{
    if (FVehicule.EstNouveau())
        return Traduire("Nouveau véhicule");
    // The VIN stands in when there is no plate. Both come from FVehicule, so the tab keeps the
    // saved name during editing.
    return FVehicule.Immatriculation.isEmpty() ? FVehicule.Vin : FVehicule.Immatriculation;
}

QString TxVueFicheVehicule::TitreFiche()
{
    return FVehicule.EstNouveau() ? Traduire("Nouveau véhicule") : FVehicule.Designation();
}

QString TxVueFicheVehicule::SousTitreFiche()
{
    if (FVehicule.EstNouveau())
        return {};
    // Deactivation takes precedence: an inactive vehicle shows that state whether or not it has a
    // client.
    if (!FVehicule.Actif)
        return Traduire("Désactivé");
    if (FVehicule.IdClient <= 0)
        return Traduire("Sans client");
    return FVehicule.NomClient;
}

TxObjet TxVueFicheVehicule::Designation() { return TxObjet::La(Traduire("fiche du véhicule")); }

} // namespace zov
