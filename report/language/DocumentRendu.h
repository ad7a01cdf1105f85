#pragma once
// What a run produces: pages of drawing primitives in millimetres from the
// page's top left corner, a store of the images they show, and the journal
// of where and why each block was placed.
#include "report/language/ModeleEdition.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zov::report {

// Stands where a text shows the page count until the count is known.
inline const QString MarqueNbPages = QStringLiteral(u"\u0001NbPages\u0002");

enum TxSortePrimitive : uint8_t { spTexte, spTrait, spRectangle, spImage };

struct TxPrimitive {
    TxSortePrimitive Sorte = spTexte;
    double X = 0, Y = 0;
    double Largeur = 0, Hauteur = 0;
    double X2 = 0, Y2 = 0; // second end of a line
    QString Texte;
    TxStyle Style;
    double Epaisseur = 0;
    double Arrondi = 0;
    QString Fichier;
    TxBordsCadre Ouvert;
    QString Cle; // image of the document's store
    int32_t Rotation = 0;
    bool Suite = false; // continues the previous text on its line
};

class TxPageRendue {
public:
    explicit TxPageRendue(int32_t numero) : Numero(numero) {}
    int32_t Numero;
    QVector<TxPrimitive> Primitives; // in painting order
};

enum TxSorteEvenement : uint8_t { sePose, seFinDePage, seMessage };

enum TxCauseEvenement : uint8_t {
    cePoseImprimer, cePoseGroupe, cePoseDebutPaire, cePoseFinRupture, cePoseFinHorsCorps,
    cePoseFinExplicite, cePoseFinEjection, cePoseFinEjectePage, cePoseFinLignes, cePoseFinScript,
    cePoseHautPage, cePoseBasPage, cePoseRepose, ceSautPagePleine, ceSautAvant, ceSautApres,
    ceSautEjectePage, ceFinScript, ceVoir, ceAvertissement, ceJournal, ceErreur
};

struct TxGlobaleNotee {
    QString Nom;
    QString Valeur;
};

struct TxEvenement {
    int32_t Numero = 0; // index + 1
    TxSorteEvenement Sorte = sePose;
    TxCauseEvenement Cause = cePoseImprimer;
    int32_t Page = 0;
    QString Bloc;
    double X = 0, Y = 0, Largeur = 0, Hauteur = 0; // a pose's rectangle on the page
    int32_t Ligne = 0;
    int32_t LigneAttente = 0; // line that asked for a pose done later
    int32_t Occurrence = 0, Occurrences = 0;
    int32_t PremierePrimitive = 0, NbPrimitives = 0;
    QString Texte;
    QVector<TxGlobaleNotee> Globales; // events of one moment share one array
};

using TxReleveGlobales = std::function<QVector<TxGlobaleNotee>()>;

class TxJournalExecution {
public:
    bool Actif = true; // producers record nothing while false
    int32_t LigneCourante = 0;
    TxReleveGlobales ReleveGlobales;

    // Appends a copy numbered after the last; returns its index.
    int32_t Ajouter(const TxEvenement& e);
    // Replaces the event at that index, keeping its number.
    void Modifier(int32_t indice, const TxEvenement& e);
    TxEvenement Evenements(int32_t indice) const; // a copy; std::out_of_range outside
    int32_t Nombre() const { return int32_t(FEvenements.size()); }
    QVector<TxEvenement> EnTableau() const { return FEvenements; }
    void Vider() { FEvenements.clear(); }
    // Drops the poses and page ends after that page (messages stay), renumbered.
    void RetirerPagesAuDela(int32_t nbPages);
    // Takes a copy of another journal's events, the page count written in
    // place of its marker when total is not empty.
    void Reprendre(const TxJournalExecution* de, const QString& total);

private:
    QVector<TxEvenement> FEvenements;
};

class TxDocumentRendu {
public:
    TxDocumentRendu() = default;
    TxDocumentRendu(const TxDocumentRendu&) = delete;
    TxDocumentRendu& operator=(const TxDocumentRendu&) = delete;

    double LargeurPage = 210, HauteurPage = 297;
    std::vector<std::unique_ptr<TxPageRendue>> Pages;
    bool Tronque = false;    // cut at the run's page limit
    bool Interrompu = false; // the run stopped on an error
    QString MessageInterruption;
    int32_t LigneInterruption = 0;

    TxJournalExecution& Journal() { return FJournal; }
    const TxJournalExecution& Journal() const { return FJournal; }
    int32_t NbPages() const { return int32_t(Pages.size()); }

    // "image1", "image2"...: identical bytes are stored once; empty text, and
    // nothing stored, when the bytes are no known image.
    QString AjouterImage(const QByteArray& octets);
    QByteArray Image(const QString& cle) const; // empty for an invalid key
    bool MemeImage(const QString& cle, const QByteArray& octets) const;
    bool ContientImage(const QString& cle) const;
    int32_t NbImages() const { return int32_t(FImages.size()); }
    // This document's store becomes a copy of the other's, keys included.
    void ReprendreImages(const TxDocumentRendu* de);

private:
    int32_t IndiceImage(const QString& cle) const; // -1 for an invalid key

    QVector<QByteArray> FImages;
    TxJournalExecution FJournal;
};

// The journal event whose placed block lies under the point, -1 when none.
// The last pose wins; a point on the border of two stacked blocks belongs
// to the lower one.
int32_t EvenementSous(const TxDocumentRendu* document, int32_t page, double x, double y);
bool EvenementAuPoint(const TxDocumentRendu* document, int32_t page, double x, double y, TxEvenement& evenement);
QString LibelleCause(TxCauseEvenement cause);
// One line of the journal panel.
QString DescriptionEvenement(const TxEvenement& e);

} // namespace zov::report
