#pragma once
// The mapping of a count file: which column holds the reference, the counted
// quantity, the lot, the serial number and the combination, shown over a
// preview of the file's first rows whose chosen columns are highlighted.
#include "core/FichierTableau.h"
#include "data/catalogue/ComptageInventaire.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>

class QScrollArea;

namespace zov {

class TZov_Case;
class TZov_ListeDeroulante;
class TxFenetreDialogue;

// The label of column c in the drop-downs: its letters, then " : " and the
// first row's cell (cut to 27 characters and "…" past 28) when not blank.
QString LibelleColonneFichier(const TxTableauFichier& tableau, int colonne);
// The scroll position that shows column c (unchanged when it is in view).
int DefilementPourColonne(int colonne, int position, int visible, int largeurColonne, int marge);

class TxApercuTableau : public QWidget {
    Q_OBJECT
public:
    static constexpr int NbLignesMax = 8;
    explicit TxApercuTableau(QWidget* parent = nullptr);

    void Definir(const TxTableauFichier& tableau);
    void Choisir(const QVector<int>& colonnes);
    int LargeurColonne() const;
    int Marge() const;
    int NbLignes() const { return int(FLignes.size()); }
    int NbColonnes() const { return FNbCol; }
    const QVector<int>& Choisies() const { return FChoisies; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    QVector<QStringList> FLignes;
    int FNbCol = 0;
    QVector<int> FChoisies;
};

// Ties the five column drop-downs to the preview; owns none of them.
struct TxLiaisonApercu {
    TxApercuTableau* Apercu = nullptr;
    QScrollArea* Cadre = nullptr;
    TZov_ListeDeroulante *Ref = nullptr, *Qte = nullptr, *Lot = nullptr, *Serie = nullptr, *Gamme = nullptr;

    static int Choix(const TZov_ListeDeroulante* liste);
    void Montrer(int colonne);
    void Selection(QObject* sender);
};

// The dialog built, not shown: xChoisirCorrespondance runs it.
struct TxDialogueCorrespondance {
    std::unique_ptr<TxFenetreDialogue> Fenetre;
    std::unique_ptr<TxLiaisonApercu> Liaison;
    TZov_Case* EnTete = nullptr;
    TZov_Case* AZero = nullptr;
};
TxDialogueCorrespondance CreerDialogueCorrespondance(const TxTableauFichier& tableau, const TxCorrespondanceComptage& corr,
                                                     const QString& fichier);

// False when cancelled, the mapping unchanged.
bool xChoisirCorrespondance(const TxTableauFichier& tableau, TxCorrespondanceComptage& correspondance,
                            const QString& fichier);

} // namespace zov
