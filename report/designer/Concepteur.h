#pragma once
// The designer's model of one template: every change goes through it, so
// that it can be refused first, undone, announced and saved with versions.
// Zones are designated by (block, zone) indexes, never kept as objects: a
// load, an undo or a version restore replaces the whole template.
#include "report/language/ModeleEdition.h"
#include "report/templates/Versions.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zov::report {

struct TxRefZone {
    int32_t Bloc = -1;
    int32_t Zone = -1;

    static TxRefZone Creer(int32_t bloc, int32_t zone) { return {bloc, zone}; }
    bool Valide() const { return Bloc >= 0 && Zone >= 0; }
    bool operator==(const TxRefZone&) const = default;
};
using TxRefsZones = QVector<TxRefZone>;

struct TxPointMm {
    double X = 0, Y = 0;
    static TxPointMm Creer(double x, double y) { return {x, y}; }
};

struct TxRectMm {
    double X = 0, Y = 0, Largeur = 0, Hauteur = 0;

    static TxRectMm Creer(double x, double y, double largeur, double hauteur) { return {x, y, largeur, hauteur}; }
    static TxRectMm DeuxCoins(double x1, double y1, double x2, double y2);
    double Droite() const { return X + Largeur; }
    double Bas() const { return Y + Hauteur; }
    // Borders count, within 0.01 mm.
    bool Contient(double x, double y) const;
    bool Contient(const TxRectMm& r) const;
};

enum TxChampStyle : uint8_t {
    csPolice, csTaille, csGras, csItalique, csSouligne, csEncre, csFond, csAlignement, csAlignementVertical
};

// A set over more than 8 values, which TxEnsemble does not hold.
class TxChampsStyle {
public:
    bool Contient(TxChampStyle c) const { return FBits & (1u << c); }
    void Ajouter(TxChampStyle c) { FBits |= uint16_t(1u << c); }
    bool EstVide() const { return FBits == 0; }
    bool operator==(const TxChampsStyle&) const = default;

private:
    uint16_t FBits = 0;
};

// Some fields of a style: the receiver applies those named in Champs only.
struct TxStylePartiel {
    TxChampsStyle Champs;
    TxStyle Valeurs;

    static TxStylePartiel Aucun() { return {}; }
    TxStylePartiel AvecPolice(const QString& nom) const;
    TxStylePartiel AvecTaille(double taille) const;
    TxStylePartiel AvecGras(bool valeur) const;
    TxStylePartiel AvecItalique(bool valeur) const;
    TxStylePartiel AvecSouligne(bool valeur) const;
    TxStylePartiel AvecEncre(int32_t couleur) const;
    TxStylePartiel AvecFond(int32_t couleur) const;
    TxStylePartiel AvecAlignement(TxAlignement a) const;
    TxStylePartiel AvecAlignementVertical(TxAlignementVertical a) const;
};

struct TxEnteteModele {
    QString TypeEdition;
    int32_t Numero = 0;
    QString Libelle;
    double LargeurPage = 0, HauteurPage = 0;
    double MargeHaut = 0, MargeDroite = 0, MargeBas = 0, MargeGauche = 0;
    QString Police;
    double Taille = 0;
};

// Bloc empty and Zone -1 for the script; the empty record means no error.
struct TxErreurFormule {
    QString Bloc;
    int32_t Zone = 0;
    int32_t Ligne = 0;
    QString Message;
    bool operator==(const TxErreurFormule&) const = default;
};

// One undo or redo step: the whole template text and the selection.
struct TxCliche {
    QString Texte;
    TxRefsZones Selection;
};

struct TxRepere {
    bool Vertical = false;
    double Position = 0;
};

class IxMesure;
class TxVueConcepteur;
struct TxDifference;

// What the barcode palette changes alone on a selection.
enum TxReglageCodeBarre : uint8_t { rcType, rcOrientation, rcTexte };

enum TxOperationAlignement : uint8_t {
    oaGauche, oaDroite, oaHaut, oaBas, oaLigneEcriture, oaEspacementVertical, oaEspacementHorizontal,
    oaMemeTaille, oaMemeHauteur, oaMemeLargeur, oaCentrerDansBloc, oaCentrerVerticalement, oaCentrerHorizontalement
};

using TxRappelChangement = std::function<void()>;
using TxRappelDeverrouillage = std::function<bool()>;

class TxConcepteur {
public:
    static constexpr int32_t MaxAnnulations = 100;

    TxConcepteur() = default;
    TxConcepteur(const TxConcepteur&) = delete;
    TxConcepteur& operator=(const TxConcepteur&) = delete;

    // State
    TxModele* Modele() const { return FModele.get(); }
    const QString& Fichier() const { return FFichier; }
    const QString& DossierModeles() const { return FDossierModeles; }
    QString FichierOrigine() const;
    const QString& LibelleTypeEdition() const { return FLibelleTypeEdition; }
    void SetLibelleTypeEdition(const QString& libelle) { FLibelleTypeEdition = libelle; }
    bool Modifie() const { return FModifie; }
    bool Verrouille() const { return FModele && FModele->Verrouille; }
    TxErreurFormule Erreur() const { return FErreurs.isEmpty() ? TxErreurFormule{} : FErreurs.first(); }
    bool EnErreur() const { return !FErreurs.isEmpty(); }
    const QVector<TxErreurFormule>& Erreurs() const { return FErreurs; }
    const TxRappelChangement& OnChange() const { return FOnChange; }
    void SetOnChange(TxRappelChangement f) { FOnChange = std::move(f); }
    const TxRappelChangement& OnSelection() const { return FOnSelection; }
    void SetOnSelection(TxRappelChangement f) { FOnSelection = std::move(f); }
    const TxRappelDeverrouillage& RappelDeverrouillage() const { return FRappelDeverrouillage; }
    void SetRappelDeverrouillage(TxRappelDeverrouillage f) { FRappelDeverrouillage = std::move(f); }
    const TxRefsZones& Selection() const { return FSelection; }
    int32_t ZonesHorsBloc() const { return FZonesHorsBloc; }
    const QString& DetailHorsBloc() const { return FDetailHorsBloc; }
    double PasAccrochage() const { return FPasAccrochage; }
    void SetPasAccrochage(double pas) { FPasAccrochage = pas; }
    int32_t PlafondVersions() const { return FPlafondVersions; }
    void SetPlafondVersions(int32_t plafond) { FPlafondVersions = plafond; }

    // Look-ups: null or -1 without template.
    TxZone* Zone(TxRefZone ref) const;
    int32_t IndiceBloc(const QString& nom) const;

    // Life of a template
    void Nouveau(const QString& typeEdition, const QString& libelleType, const QString& dossierModeles);
    void Charger(const QString& fichier, const QString& dossierModeles);
    void ChargerTexte(const QString& texte, const QString& nom);
    QString Texte() const;
    void Enregistrer();
    QString EnregistrerSous(const QString& dossier, const QString& libelle);
    QString ScriptOrigine() const;
    QVector<TxVersion> Versions() const;
    void RestaurerVersion(const QString& version);
    QString FichierAbandon(const QString& dossierModeles) const;
    QString GarderAbandon(const QString& dossierModeles);
    void Verrouiller();
    bool Deverrouiller();
    QString Titre() const;
    QString TitreFenetre() const { return Titre(); }

    // Undo, script and formulas
    bool PeutAnnuler() const { return FModele && !FAnnulations.empty(); }
    bool PeutRetablir() const { return FModele && !FRetablissements.empty(); }
    void Annuler();
    void Retablir();
    void DefinirScript(const QString& texte, bool garderOrphelins);
    void RestaurerOrigine(bool garderOrphelins);
    QStringList BlocsADisparaitre(const QString& texte) const;
    TxRefZone PremiereFormule(const QString& bloc) const;
    void DefinirFormule(TxRefZone ref, const QString& texte);

    // Selection
    void Selectionner(TxRefZone ref, bool ajouter);
    void DefinirSelection(const TxRefsZones& refs);
    void ViderSelection();
    void SelectionnerTout(int32_t bloc);
    bool EstSelectionnee(TxRefZone ref) const;

    // The picture of the whole template the window draws (VueConcepteur.h).
    TxVueConcepteur Vue(IxMesure* mesure) const;

    // Zone editing. Every change refuses first (ExReport), then takes one
    // undo step; the new zone becomes the selection.
    TxRefZone AjouterZone(int32_t bloc, TxSorteZone sorte, double x, double y, double largeur, double hauteur);
    TxRefZone AjouterTexte(int32_t bloc, double x, double y, double largeur, double hauteur, const QString& texte);
    TxRefZone AjouterRubrique(int32_t bloc, double x, double y, double largeur, double hauteur,
                              const QString& prefixe, const QString& champ, bool crochets);
    TxRefZone AjouterFormule(int32_t bloc, double x, double y, double largeur, double hauteur, const QString& texte);
    // From y1 in blocDebut down to y2 in blocFin.
    TxRefZone AjouterCadreSurBlocs(int32_t blocDebut, int32_t blocFin, double x, double y1, double largeur, double y2);
    void SupprimerSelection();
    void DefinirTexte(TxRefZone ref, const QString& texte);
    void DefinirChamp(TxRefZone ref, const QString& prefixe, const QString& champ, bool crochets);
    void DefinirStyle(const TxRefsZones& refs, const TxStylePartiel& style);
    void DefinirFormat(const TxRefsZones& refs, const QString& format);
    void DefinirStatistique(const TxRefsZones& refs, TxStatistique statistique);
    void DefinirDebordement(TxRefZone ref, bool deborde, bool basDeBloc);
    void DefinirTrait(TxRefZone ref, double x1, double y1, double x2, double y2, bool doubleTrait);
    void DefinirCadre(TxRefZone ref, bool coinsArrondis, bool doubleTrait, int32_t fond);
    // The lines and frames of refs and the other parts of their frames, in
    // one undo step; false, nothing changed, when all have it already.
    bool DefinirEpaisseur(const TxRefsZones& refs, double epaisseur);
    void MettreDevant(TxRefZone ref);
    void MettreDerriere(TxRefZone ref);

    // Geometry of the sheet, in page millimetres; nothing here changes the
    // template, and a locked one answers too.
    double YBloc(int32_t indice) const;
    int32_t BlocSous(double y) const;
    int32_t ReleverZonesHorsBloc();
    TxRectMm RectangleZone(TxRefZone ref) const;
    // The whole object: every block of a linked frame or line.
    TxRectMm RectangleObjet(TxRefZone ref) const;
    QVector<TxPointMm> Poignees(TxRefZone ref) const;
    // bloc < 0: every block. (-1, -1) when nothing is under the point.
    TxRefZone ZoneSous(double x, double y, int32_t bloc) const;
    TxRefsZones ZonesDans(const TxRectMm& rect) const;
    int32_t JonctionSous(double y, double tolerance) const;
    // Never raises: 0 for no handle or no zone.
    int32_t PoigneeSous(TxRefZone ref, double x, double y, double tolerance) const;
    QVector<TxRepere> Reperes(const TxRefsZones& refs, double dx, double dy) const;
    double Accrocher(double valeur) const;

    // Blocks and header
    void HauteurBloc(int32_t indice, double hauteur);
    void AttributsBloc(int32_t indice, TxAttributsBloc attributs);
    TxEnteteModele Entete() const;
    void DefinirEntete(const TxEnteteModele& entete);

    // Moving and resizing. Moves of the same selection that follow one
    // another share one undo step.
    void DeplacerSelection(double dx, double dy);
    void RetaillerZone(TxRefZone ref, int32_t poignee, double dx, double dy);
    void RetaillerSelection(int32_t poignee, double dx, double dy);

    // The exchange text of the selection (ZonesCopiees.h); a paste puts
    // the zones in the blocks of the same numbers, in one undo step.
    QString Copier() const;
    QString Couper();
    bool PeutColler(const QString& texte) const;
    void Coller(const QString& texte);

    // Image zones and barcodes (ImagesCodesBarres.h).
    TxRefZone AjouterImageFichier(int32_t bloc, double x, double y, double largeur, double hauteur, const QString& fichier);
    TxRefZone AjouterImageChamp(int32_t bloc, double x, double y, double largeur, double hauteur, const QString& prefixe,
                                const QString& champ, bool crochets);
    void DefinirImage(TxRefZone ref, const QString& fichier);
    void DefinirImageChamp(TxRefZone ref, const QString& prefixe, const QString& champ, bool crochets);
    void DefinirCodeBarre(const TxRefsZones& refs, const QString& type, const QString& orientation, bool texteInclus);
    void DefinirCodeBarre(const TxRefsZones& refs, TxReglageCodeBarre reglage, const QString& type,
                          const QString& orientation, bool texteInclus);

    // The selection lined up on its first zone, all or nothing, in one undo
    // step (Alignement.cpp).
    void Aligner(TxOperationAlignement operation, double espacement);

    // What the template changed since a version file (DifferencesVersions.h).
    QVector<TxDifference> ComparerVersion(const QString& version) const;

    // Merge key of the last move of zones; empty when the next one starts
    // a new undo step.
    const QString& Fusion() const { return FFusion; }

private:
    void ExigerModele() const;
    void ExigerModifiable() const;
    void ExigerBloc(int32_t indice) const;
    TxZone* ExigerZone(TxRefZone ref) const;
    void Signaler() const;
    void SignalerSelection() const;
    // A measure that is not a finite number would leave a template that
    // neither saves nor undoes.
    static void ExigerFinies(const QString& operation, std::initializer_list<double> mesures);
    static void ExigerUneLigne(const QString& texte);
    void ExigerDonneesOuFormules(const TxRefsZones& refs, const QString& nom) const;
    TxRefZone PoserZone(int32_t bloc, TxSorteZone sorte, double x, double y, double largeur, double hauteur);
    TxZone* ZoneImage(TxRefZone ref) const;
    TxRefZone PoserImage(int32_t bloc, double x, double y, double largeur, double hauteur);
    void Modifier();
    // Parse trees and errors depend on their text alone: those of the same
    // texts in the template (and in ancien, the one it replaces) are reused.
    void Analyser(TxModele* ancien = nullptr);
    void Remplacer(std::unique_ptr<TxModele> modele);
    void VersionnerSiDifferent(const QString& fichier, const QByteArray& octets) const;

    TxCliche Cliche() const;
    void Memoriser();
    void Empiler(TxCliche cliche);
    std::unique_ptr<TxModele> LireCliche(const QString& texte) const;
    // The template read back from a snapshot's text, the current one dropped.
    void RestaurerTexte(const QString& texte);
    void PoserSelection(const TxRefsZones& refs);
    TxRefsZones SelectionValide(const TxRefsZones& refs) const;
    TxRefsZones AvecLiees(const TxRefsZones& refs) const;
    static QString CleSelection(const TxRefsZones& refs);
    // A step; the latest redo step keeps the template itself until another
    // one comes, so that an undo need not write its text.
    struct TxPas {
        TxCliche Cliche;
        std::unique_ptr<TxModele> Modele;
    };
    void Revenir(std::vector<TxPas>& depuis, std::vector<TxPas>& vers, const QString& rien);
    void AppliquerScript(const TxScript& script, const QString& texte, bool garderOrphelins);

    std::unique_ptr<TxModele> FModele;
    QString FFichier;
    QString FDossierModeles;
    QString FLibelleTypeEdition;
    bool FModifie = false;
    std::vector<TxPas> FAnnulations;
    std::vector<TxPas> FRetablissements;
    QVector<TxErreurFormule> FErreurs;
    struct TxFaute {
        int32_t Ligne = 0;
        QString Message;
    };
    QHash<QString, TxFaute> FFautesScript;   // by script text
    QHash<QString, TxFaute> FFautesFormule;  // by formula text
    TxRappelChangement FOnChange;
    TxRappelChangement FOnSelection;
    TxRappelDeverrouillage FRappelDeverrouillage;
    TxRefsZones FSelection;
    QString FFusion;
    int32_t FZonesHorsBloc = 0;
    QString FDetailHorsBloc;
    double FPasAccrochage = 0.5;
    int32_t FPlafondVersions = 20;
};

// Script texts: line breaks in the style of a reference, and the form two
// scripts are compared under (line ends, trailing blanks and empty lines
// do not count).
QString AdapterFinsDeLigne(const QString& texte, const QString& reference);
QString TexteNormalise(const QString& texte);
bool MemeScript(const QString& a, const QString& b);

} // namespace zov::report
