/*
 * Defines the fields of a vehicle import and turns one line into a saved vehicle. The vehicle is
 * found by registration or, failing that, by VIN, then loaded or started anew, and the cells that
 * are filled in are laid over it. Checks and lookups come first, while makes and models to create
 * are only remembered by name. One transaction then creates them and saves the vehicle, and the
 * counts and the note of a change of customer follow once it has succeeded.
 */
#include "screens/30-exchange/data/ImportVehicules.h"

#include "screens/30-exchange/data/ImportBilan.h"
#include "screens/30-exchange/data/ImportRorade.h"
#include "screens/30-exchange/data/ImportValeurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/vehicles/Vehicules.h"

#include <algorithm>

namespace zov {

namespace {

// The label arrives as a UTF-8 literal and is translated here for the message. Callers test for a
// blank cell first, so a field left empty is not refused as a bad date.
DateHeure Date(const QString& valeur, const char* libelle)
{
    DateHeure d;
    if (!TxImportRivura::LireDate(valeur, d))
        throw EZov(Format(Traduire(QStringLiteral("%s : « %s » n'est pas une date")),
                          {Traduire(QString::fromUtf8(libelle)), valeur}));
    return d;
}

QString Code(const QString& valeur, const char* libelle, int longueur)
{
    // Upper-cased before the length test, since the stored form is the one that must fit and
    // upper-casing can lengthen a word.
    const QString c = TxImport::Majuscules(valeur);
    if (c.size() > longueur)
        throw EZov(Format(Traduire(QStringLiteral("%s : « %s » est trop long (un code de %d caractères au plus ; "
                                                  "une table de correspondance le traduit)")),
                          {Traduire(QString::fromUtf8(libelle)), c, longueur}));
    return c;
}

int32_t Entier(const QString& valeur, const char* libelle)
{
    return TxImportRivura::EntierPositif(valeur, Traduire(QString::fromUtf8(libelle)));
}

} // namespace

namespace TxImportRivura {

// ImporterVehicule reads these fields by the same keys. A key changed on one side only raises no
// error there: the value simply reads as blank. The heading words are kept in lower case without
// accents or punctuation, and new ones should follow suit.
TxChampsImport ChampsVehicule()
{
    return TxImport::ChampsDe({
        {"IMMATRICULATION", "Immatriculation", true,
         "immatriculation;immat;plaque;numero d immatriculation;n immatriculation;registration"},
        {"CLIENT", "Client (code)", false,
         "client;code client;titulaire;proprietaire;compte client;numero client;n client"},
        {"MARQUE", "Marque", false, "marque;constructeur;make;brand"},
        {"MODELE", "Modèle", false, "modele;model;denomination commerciale;denomination"},
        {"VERSION", "Version", false, "version;finition;variante"},
        {"VIN", "VIN", false, "vin;numero de serie;n de serie;numero de chassis;chassis;serie"},
        {"DATE_MEC", "Date de 1re mise en circulation", false,
         "date de 1re mise en circulation;date de premiere mise en circulation;date mec;mec;mise en circulation;"
         "premiere immatriculation;date de premiere immatriculation;1ere mise en circulation"},
        {"ENERGIE", "Énergie (code)", false, "energie;carburant;fuel"},
        {"GENRE", "Genre (code)", false, "genre;genre national;type de vehicule"},
        {"KILOMETRAGE", "Kilométrage", false, "kilometrage;km;kms;kilometres;compteur"},
        {"HEURES", "Heures (compteur d'heures)", false, "heures;heures moteur;horametre"},
        {"DATE_RELEVE", "Date du relevé", false, "date du releve;date releve;date km;date kilometrage"},
        {"NUMERO_PARC", "N° de parc", false, "numero de parc;n de parc;numero parc;parc;flotte"},
        {"COULEUR", "Couleur", false, "couleur;teinte;color"},
        {"CODE_COULEUR", "Code couleur", false, "code couleur;code teinte;reference couleur;ref couleur"},
        {"PEINTURE", "Code peinture", false, "code peinture;peinture;tarif peinture;type de peinture"},
        {"CRITAIR", "Crit'Air", false, "crit air;critair;vignette crit air;vignette"},
        {"PUISSANCE_FISCALE", "Puissance fiscale", false,
         "puissance fiscale;cv;cv fiscaux;chevaux fiscaux;puissance administrative"},
        {"CYLINDREE", "Cylindrée", false, "cylindree;cm3;cc"},
        {"PUISSANCE_KW", "Puissance (kW)", false, "puissance kw;puissance nette;kw"},
        {"PLACES", "Places assises", false, "places assises;places;nombre de places"},
        {"TYPE_VARIANTE", "Type, variante, version", false, "type variante version;type variante;tvv;type mine"},
        {"CNIT", "CNIT", false, "cnit;code national d identification"},
        {"DERNIER_CT", "Date du dernier contrôle technique", false,
         "date du dernier controle technique;dernier controle technique;dernier ct;date ct;controle technique;ct"},
        {"ACTIF", "Actif (oui/non)", false, "actif;active;en service"},
        {"NOTE", "Note", false, "note;notes;commentaire;commentaires;observations;remarque"},
    });
}

// Used for the change note only. The left join keeps a party that has no principal billing
// address, whose code then stands in for the name; an unknown id gives an empty string.
QString NomTitulaire(int32_t idClient)
{
    return Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT COALESCE(A.NOM, T.CODE) FROM TIERS T LEFT JOIN TIERS_ADRESSES A "
                       "ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE WHERE T.ID_TIERS = ?"),
        {idClient}, QString()));
}

bool ImporterVehicule(const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr,
                      TxBilanImport& bilan)
{
    const TxChampsImport champs = ChampsVehicule();
    const TxLigneImport v(tableau, ligne, corr, champs);
    const QString immatriculation = v("IMMATRICULATION");
    const QString vin = TxImport::Majuscules(v("VIN"));
    // One of the two is enough, as each can identify the vehicle.
    if (immatriculation.isEmpty() && vin.isEmpty())
        throw EZov(Traduire(QStringLiteral("l'immatriculation manque, et le VIN aussi")));
    // The VIN is searched only when the line has no registration. It was upper-cased above to
    // match UPPER(VIN) in the query.
    const int32_t id = !immatriculation.isEmpty()
        ? TxVehicules::ImmatriculationPrise(immatriculation, 0)
        : Connexion().ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_VEHICULE FROM VEHICULES WHERE UPPER(VIN) = ?"),
                                     {vin}, 0);
    if (id > 0 && !corr.MettreAJour) {
        ++bilan.NbIgnorees;
        return false;
    }
    TxVehicule w;
    if (id > 0)
        w = TxVehicules::Lire(id);
    else {
        w = TxVehicules::Nouveau();
        w.Immatriculation = immatriculation;
    }
    if (!vin.isEmpty())
        w.Vin = vin;

    QString note;
    if (const QString client = v("CLIENT"); !client.isEmpty()) {
        const int32_t idClient = Connexion().ScalaireEntier(
            QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE TYPE_TIERS = 'CLIENT' AND CODE = ?"), {client}, 0);
        if (idClient <= 0)
            throw EZov(Format(Traduire(QStringLiteral("client « %s » inconnu")), {client}));
        // Noted only when an existing vehicle passes from one customer to another; a first
        // customer is no change. The text has to be built before IdClient is overwritten below,
        // and it is held back until the save has succeeded.
        if (id > 0 && w.IdClient > 0 && w.IdClient != idClient)
            note = Format(Traduire(QStringLiteral("%s : de %s à %s")),
                          {w.Immatriculation, NomTitulaire(w.IdClient), NomTitulaire(idClient)});
        w.IdClient = idClient;
    }

    // Names to create wait here until the transaction. A line refused by a later check, such as a
    // bad date, then leaves no new make or model behind.
    QString marqueACreer, modeleACreer;
    if (const QString marque = v("MARQUE"); !marque.isEmpty()) {
        const int32_t idMarque = TxMarquesVehicule::Trouver(marque, false);
        if (idMarque > 0) {
            if (idMarque != w.IdMarque) {
                w.IdMarque = idMarque;
                // A model belongs to its make, so a change of make drops the old one. The same
                // make leaves it in place, and MODELE may set another below.
                w.IdModele = 0;
            }
        } else if (!corr.CreerFamilles)
            throw EZov(Format(Traduire(QStringLiteral("marque « %s » inconnue")), {marque}));
        else
            marqueACreer = marque;
    }
    if (const QString modele = v("MODELE"); !modele.isEmpty()) {
        // The make may come from the record as well as from the line, so a line with MODELE alone
        // can update a vehicle whose make is known.
        if (w.IdMarque < 1 && marqueACreer.isEmpty())
            throw EZov(Format(Traduire(QStringLiteral("modèle « %s » : la marque manque")), {modele}));
        int32_t idModele = 0;
        // A make still to be created has no id to search under, so its model goes straight to the
        // names to create, or is refused.
        if (marqueACreer.isEmpty())
            idModele = TxModelesVehicule::Trouver(w.IdMarque, modele, false);
        if (idModele > 0)
            w.IdModele = idModele;
        else if (!corr.CreerFamilles)
            throw EZov(Format(Traduire(QStringLiteral("modèle « %s » inconnu pour cette marque")), {modele}));
        else
            modeleACreer = modele;
    }
    if (const QString version = v("VERSION"); !version.isEmpty())
        w.VersionModele = version;
    if (const QString d = v("DATE_MEC"); !d.isEmpty())
        w.DateMec = Date(d, "Date de 1re mise en circulation");
    if (const QString e = v("ENERGIE"); !e.isEmpty())
        w.Energie = Code(e, "Énergie", 4);
    if (const QString g = v("GENRE"); !g.isEmpty())
        w.Genre = Code(g, "Genre", 10);
    if (const QString c = v("CRITAIR"); !c.isEmpty())
        w.Critair = Code(c, "Crit'Air", 2);

    // Tells that the line carries a reading, from either meter, which then needs a date.
    bool releve = false;
    const QString km = v("KILOMETRAGE");
    if (!km.isEmpty()) {
        w.Kilometrage = Entier(km, "Kilométrage");
        releve = true;
    }
    if (const QString h = v("HEURES"); !h.isEmpty()) {
        // A negative figure is raised to 0.
        w.Heures = std::max(0.0, NombreOuDefaut(h, w.Heures));
        // Only a new vehicle with hours and no mileage is switched to the hour meter; an existing
        // one keeps the meter it has.
        if (id <= 0 && km.isEmpty())
            w.Compteur = QStringLiteral("H");
        releve = true;
    }
    // The date given wins, even without a reading on the line. A reading without a date is taken
    // as made today, and with neither the stored date stays.
    if (const QString d = v("DATE_RELEVE"); !d.isEmpty())
        w.DateReleve = Date(d, "Date du relevé");
    else if (releve)
        w.DateReleve = DateHeure::Aujourdhui();

    TxImport::Poser(w.NumeroParc, v("NUMERO_PARC"));
    TxImport::Poser(w.Couleur, v("COULEUR"));
    TxImport::Poser(w.CodeCouleur, v("CODE_COULEUR"));
    if (const QString p = v("PEINTURE"); !p.isEmpty()) {
        // An unknown paint code refuses the line, even when CreerFamilles allows makes and models
        // to be created.
        const int32_t tarif = TxTarifsPeinture::IdParCode(p);
        if (tarif <= 0)
            throw EZov(Format(Traduire(QStringLiteral("code peinture « %s » inconnu")), {p}));
        w.IdTarifPeinture = tarif;
    }
    if (const QString p = v("PUISSANCE_FISCALE"); !p.isEmpty())
        w.PuissanceFiscale = Entier(p, "Puissance fiscale");
    if (const QString c = v("CYLINDREE"); !c.isEmpty())
        w.Cylindree = Entier(c, "Cylindrée");
    if (const QString p = v("PUISSANCE_KW"); !p.isEmpty())
        w.PuissanceKw = std::max(0.0, NombreOuDefaut(p, w.PuissanceKw));
    if (const QString p = v("PLACES"); !p.isEmpty())
        w.PlacesAssises = Entier(p, "Places assises");
    TxImport::Poser(w.TypeVariante, v("TYPE_VARIANTE"));
    TxImport::Poser(w.Cnit, v("CNIT"));
    TxImport::Poser(w.Note, v("NOTE"));
    w.Actif = v.OuiNon("ACTIF", w.Actif);
    if (const QString ct = v("DERNIER_CT"); !ct.isEmpty()) {
        const DateHeure jour = Date(ct, "Date du dernier contrôle technique");
        // An inspection dated today is accepted; only a later day is refused.
        if (jour > DateHeure::Aujourdhui())
            throw EZov(Traduire(QStringLiteral("la date du dernier contrôle technique est dans le futur")));
        // Compared by day, without the time, so importing the same line again does not add the
        // inspection twice.
        const bool connu = std::any_of(w.Controles.begin(), w.Controles.end(),
                                       [&](const TxControleVehicule& c) { return c.Jour.SansHeure() == jour; });
        if (!connu) {
            TxControleVehicule c;
            c.Vider();
            c.Jour = jour;
            // The line gives nothing but a date, so nature and result take fixed codes.
            c.Nature = QStringLiteral("PER");
            c.Resultat = QStringLiteral("A");
            w.Controles << c;
        }
    }

    // Make, model and vehicle stand or fall together: if the save fails, the make and model just
    // created are undone with it.
    Connexion().DansTransaction([&] {
        if (!marqueACreer.isEmpty()) {
            // The make comes first because the model is created under its id. The model is cleared
            // in between, as the one on the record belongs to the former make.
            w.IdMarque = TxMarquesVehicule::Trouver(marqueACreer, true);
            w.IdModele = 0;
        }
        if (!modeleACreer.isEmpty())
            w.IdModele = TxModelesVehicule::Trouver(w.IdMarque, modeleACreer, true);
        TxVehicules::Enregistrer(w);
    });
    // Counted outside the transaction, so a line that was rolled back adds nothing to the totals.
    if (!marqueACreer.isEmpty())
        ++bilan.NbMarquesCreees;
    if (!modeleACreer.isEmpty())
        ++bilan.NbModelesCreees;
    ++(id > 0 ? bilan.NbMisesAJour : bilan.NbCreees);
    if (!note.isEmpty())
        bilan.NoterChangementClient(note);
    return true;
}

} // namespace TxImportRivura

} // namespace zov
