#pragma once
// The "Pièces jointes" page of the vehicle form: the files joined to the
// vehicle, added by the file dialog or dropped on the page, kept in memory
// until the vehicle is saved; opened through a private copy.
#include "data/vehicles/Vehicules.h"

#include <QObject>
#include <QScrollArea>
#include <QStringList>
#include <QVector>

#include <functional>

namespace zov {

class TZov_Bouton;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Tableau;

// The page's surface: local files dropped on it reach OnDepot, in the order
// of the drop.
class TxBoiteDepot : public QScrollArea {
    Q_OBJECT
public:
    explicit TxBoiteDepot(QWidget* parent = nullptr);
    std::function<void(const QStringList& chemins)> OnDepot;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

// The file dialog of "Ajouter un fichier…"; the tests answer it.
inline std::function<QStringList()> SurChoisirPiecesJointes;

class TxPagePiecesJointesVehicule : public QObject {
    Q_OBJECT
public:
    TxPagePiecesJointesVehicule(QWidget* fiche, int largeur, int bas);

    TxBoiteDepot* Page() const { return FPage; }
    void Montrer(const QVector<TxPieceJointeVehicule>& pieces);
    QVector<TxPieceJointeVehicule> Lire() const { return FPieces; }
    int AjouterFichiers(const QStringList& chemins);
    void RetirerLigne(int ligne);
    void ChangerNature(int ligne, const QString& nature);
    QString FichierPourOuvrir(int ligne);
    void Ouvrir();
    void ChoisirLigne(int ligne);

    std::function<bool()> OnModifiable;
    std::function<void()> OnModifie;

    TZov_Tableau* Tab() const { return FTab; }
    TZov_Etiquette* EtiNombre() const { return FEtiNombre; }

private:
    bool Modifiable() const { return !OnModifiable || OnModifiable(); }
    void Rafraichir();
    void MajBoutons();
    void Ajouter();
    void Retirer();

    TxBoiteDepot* FPage = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_Bouton *FBtAjouter = nullptr, *FBtOuvrir = nullptr, *FBtRetirer = nullptr;
    TZov_ListeDeroulante* FLsNature = nullptr;
    TZov_Etiquette* FEtiNombre = nullptr;
    QVector<TxPieceJointeVehicule> FPieces;
    int FLigne = -1;
    bool FEnMontre = false;
};

} // namespace zov
