#pragma once
// The owner-drawn chat control of the assistant panel: the questions on the
// right, the answers and notes on the left with a faint line under an
// answer, an italic waiting line, a centred text when empty. Answers are
// rendered from a small Markdown subset (paragraphs, bold, items, headings,
// tables, blank lines); a context menu copies one message or all of them.
#include "screens/27-assistant/Etat.h"
#include "ui/foundation/Controles.h"

#include <QRect>
#include <QVector>

class QMenu;
class QPainter;

namespace zov {

class TZov_Barre;

enum TxGenreBloc { gbParagraphe, gbPuce, gbTableau, gbTitre, gbEspace };

struct TxMorceau {
    QString Texte;
    bool Gras = false;
};

struct TxBloc {
    TxGenreBloc Genre = gbParagraphe;
    QString Marque;
    QVector<TxMorceau> Morceaux;
    QVector<QStringList> Lignes;
};

QVector<TxBloc> xBlocs(const QString& texte);
QVector<TxMorceau> xMorceaux(const QString& texte);
QStringList xCellules(const QString& ligne);
bool xLigneSeparation(const QStringList& cellules);
QString xSansMarques(const QString& texte);
bool xEstNombre(const QString& texte);

// How a table was laid out at the last pass (tests and sheets read it).
struct TxMiseEnTable {
    QVector<int> Largeurs;
    QVector<QVector<Qt::Alignment>> Alignements;
};

class TZov_Conversation : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Conversation(QWidget* parent = nullptr);

    void Poser(const QVector<TxBulle>& bulles, const QString& attente);
    void AllerEnBas();
    void MajTheme();
    const QString& Vide() const { return FVide; }
    void SetVide(const QString& v);

    int Decalage() const { return FDecalage; }
    const QVector<QRect>& Zones() const { return FZones; }
    TZov_Barre* Barre() const { return FBarre; }
    QMenu* Menu() const { return FMenu; }
    const QVector<TxMiseEnTable>& Tables() const { return FTables; }
    int HauteurTotale();
    // The two copy texts.
    QString TexteMessage(int index) const;
    QString TexteConversation() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int LargeurUtile(bool avecBarre) const;
    int Dessiner(QPainter& p, int largeur, bool dessiner);
    int DessinerBlocs(QPainter& p, const QVector<TxBloc>& blocs, int x, int y, int largeur, bool dessiner, TColor couleur,
                      int& largeurMax);
    void MajBarre();
    int E(int v) const;

    QVector<TxBulle> FBulles;
    QString FAttente;
    QString FVide;
    int FDecalage = 0;
    TZov_Barre* FBarre = nullptr;
    QMenu* FMenu = nullptr;
    QAction* FCopierMessage = nullptr;
    QVector<QRect> FZones;
    int FBulleMenu = -1;
    int FHauteurLigne = 0;
    QVector<TxMiseEnTable> FTables;
};

} // namespace zov
