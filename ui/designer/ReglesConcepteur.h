#pragma once
// What the designer window decides without widgets: the millimetre-pixel
// mapping, the zoom, the handle geometry, the page it paints, the status
// texts, which commands act on the current template and the question asked
// before unsaved work is left. The window only applies these answers.
#include "core/MessageBoite.h"
#include "report/designer/Concepteur.h"
#include "report/designer/DifferencesVersions.h"
#include "report/designer/VueConcepteur.h"
#include "report/language/DocumentRendu.h"
#include "report/templates/Impression.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>

namespace zov {

enum TxOutil : uint8_t { otSelection, otTexte, otRubrique, otFormule, otImage, otTrait, otCadre };
enum TxGeste : uint8_t { gAucun, gAppui, gDeplacer, gRegion, gPoignee, gTracer, gJonction };

// Half to even, as every length of the designer: a length of 2.5 pixels
// and one of 3.5 do not both grow.
int ArrondiPair(double valeur);

struct TxEcranConcepteur {
    double Echelle = 0; // pixels per millimetre
    int OrigineX = 0, OrigineY = 0;
    double EchelleEcran = 1; // screen dpi / 96

    static TxEcranConcepteur Creer(double echelle, int origineX, int origineY, double echelleEcran);
    int VersPxX(double mm) const { return ArrondiPair(mm * Echelle) + OrigineX; }
    int VersPxY(double mm) const { return ArrondiPair(mm * Echelle) + OrigineY; }
    double VersMmX(int px) const { return Echelle > 0 ? (px - OrigineX) / Echelle : 0; }
    double VersMmY(int px) const { return Echelle > 0 ? (px - OrigineY) / Echelle : 0; }
    // A length in design pixels at 96 dpi, whatever the zoom.
    int Pixels(double valeur) const;
};

// Percent, 50 to 400; 100 when an argument is not positive.
int ZoomPourLargeur(int pixels, double largeurMm, double ppp);
int BornerZoom(int zoom);
// Pixels per millimetre at a zoom.
double EchellePour(double ppp, int zoom);

// Handles: 1 top-left, then clockwise to 8 middle-left.
report::TxRectMm RectRetaille(const report::TxRectMm& r, int32_t poignee, double dx, double dy);
void ContraindreProportions(const report::TxRectMm& r, int32_t poignee, double dx, double dy, double rapport,
                            double& ndx, double& ndy);
// The ratio a corner drag keeps, 0 for none.
double RapportPoignee(const report::TxConcepteur& concepteur, report::TxRefZone ref, int32_t poignee,
                      const QString& dossierImages);
Qt::CursorShape CurseurPoignee(int32_t poignee, bool ligne, double dx, double dy);
Qt::CursorShape CurseurOutil(TxOutil outil);

// The page painted: the view's, less the placeholder label of each image
// zone whose picture loads.
std::unique_ptr<report::TxPageRendue> PageDuConcepteur(const report::TxVueConcepteur* vue,
                                                      const report::TxModele* modele, report::IxMesure* mesure,
                                                      const QString& dossierImages);
bool EstSubstitutImage(const report::TxPrimitive& p, const report::TxVueZone& vz, const report::TxZone* zone,
                       report::IxMesure* mesure);

QString NomOutil(TxOutil outil);
bool OutilDuNom(const QString& nom, TxOutil& outil);

// Status texts
QString DesignationZone(const report::TxZone* zone);
QString NomBloc(const report::TxModele* modele, int32_t bloc);
QString TexteAide(const report::TxModele* modele, report::TxRefZone ref, int32_t bloc, TxOutil outil);
QString TexteJonction(const report::TxModele* modele, int32_t bloc, bool surLeBord);
// Panel 1: the first formula error, else "".
QString TexteErreurFormule(const report::TxConcepteur& concepteur);
QString TexteZoom(int zoom);
QString TexteHorsBloc(int32_t nombre, const QString& detail);
// "0.##" with a comma.
QString TexteTaille(double taille);
bool TailleValide(const QString& texte, double* taille = nullptr);
// The label shown for a type: the one given when it is that type's.
QString LibelleTypeEdition(const QString& code, const QString& typeDemande, const QString& libelleDonne,
                           const QVector<report::TxTypeEdition>& types);

// The style the boxes show: the first text-like zone's, with the template's
// font and size in place of none; false (the template's defaults) without one.
bool StyleSelection(const report::TxConcepteur* concepteur, report::TxStyle& style);
report::TxRefsZones SelectionDeSortes(const report::TxConcepteur* concepteur,
                                      std::initializer_list<report::TxSorteZone> sortes);
report::TxRefsZones SelectionTextes(const report::TxConcepteur* concepteur);
report::TxRefsZones SelectionTraits(const report::TxConcepteur* concepteur);
report::TxRefsZones SelectionFormatable(const report::TxConcepteur* concepteur);

// Stroke levels: 0 minimum, 1 to 3 points.
double EpaisseurNiveau(int32_t niveau);
int32_t NiveauEpaisseur(double epaisseur);
// The thickness on the lines and frames of refs (and the rest of their
// frames) in one undo step; false when all have it already.
bool AppliquerEpaisseur(report::TxConcepteur& concepteur, const report::TxRefsZones& refs, double epaisseur);

// Enabled and ticked, by toolbar element or menu item name ("mniCopier").
struct TxEtatCommande {
    bool Actif = true;
    bool Coche = false;
};
using TxEtatsCommandes = QHash<QString, TxEtatCommande>;
// With a template open; apercuACote: the side preview is shown.
TxEtatsCommandes EtatsBarre(const report::TxConcepteur& concepteur, TxOutil outil, bool apercuACote);
TxEtatsCommandes EtatsMenus(const report::TxConcepteur& concepteur, bool apercuACote);
// No template: only "ouvrir", "mniOuvrir" and "mniQuitter" act.
bool ActifSansModele(const QString& nom);

// Where unsaved work goes when left: 0 nowhere, 1 the template's versions,
// 2 the versions of unnamed work.
int32_t DestinationAbandon(const QString& fichierAbandon);
QString QuestionAbandon(bool nomme, int32_t destination);
// The question when unsaved work could not be kept: why (the failure's text,
// after its colon), then whether to quit all the same.
TxMessageBoite TexteAbandonImpossible(const QString& message);

// File names and sizes
// The label as a file name: the characters no file name holds become "_".
QString NomExport(const QString& libelle);
QString TailleVersion(qint64 octets);
// "03/02/2025 à 14:05:09"
QString DateVersion(const QDateTime& date);
// Versions of a parametrage
struct TxLigneDifferences {
    bool Titre = false;
    QString Texte;
};
QString LibelleVersion(const report::TxVersion& version);
QString TexteNombreDifferences(int32_t nombre);
QVector<TxLigneDifferences> LignesDifferences(const QVector<report::TxDifference>& differences);
QString TitreVersions(const QString& fichier, const QString& libelle, bool existe);
// Why a version cannot be restored; "" when it can.
QString Empechement(const QString& fichier, const QString& dossierModeles, const report::TxConcepteur* concepteur,
                    bool existe, bool versionChoisie, bool versions);
// After the list of parametrages: 0 open the choice, 1 nothing, 2 close the window.
int32_t IssueListe(bool vide, bool choisi);

// Keys: an arrow moves 1 mm, 0.1 with Shift, 5 with Ctrl (Ctrl first).
double PasFleches(Qt::KeyboardModifiers touches);
TxOutil OutilApresEchap(TxOutil outil);
// After a placed zone: lines and frames stay to draw the next one.
TxOutil OutilRestant(TxOutil outil);
// The MIME type of a data palette's leaf dragged onto the page.
QString FormatFeuilleConcepteur();

// Edit commands: the clipboard's private form of zones (their text, UTF-8,
// one NUL after it); a deletion asks only for several zones chosen by a
// click in the side preview.
QString FormatZonesConcepteur();
bool SuppressionADemander(bool selectionDeLApercu, int32_t nombre);
QString QuestionSupprimerDeLApercu(int32_t nombre, const QString& bloc);

// The side preview: at most this many pages, rendered again this long after
// the last change, and only while the window is idle.
constexpr int32_t PagesApercuACote = 5;
constexpr int DelaiApercuACote = 600; // ms
bool ApercuPermis(TxGeste geste, bool enModale, bool occupe);
// The band's text of a render: the interruption, the truncation, the last
// "Voir" and how many others; "" when there is nothing to say.
QString MessageApercu(const report::TxDocumentRendu* document, const QString& script = {});
// A design-time run of a copy of the template's text (no Execute, unknown
// functions answer 0), without "Voir" window nor journal, at most
// PagesApercuACote pages. On an error the part rendered before it is left
// in document and the exception goes on.
void RendreApercuACote(const QString& texteModele, const report::TxContexteEdition& contexte,
                       std::unique_ptr<report::TxDocumentRendu>& document);

} // namespace zov
