#pragma once
// The list of parametrages: the templates folder as a tree of type folders,
// types, their "Nouveau paramétrage" entry, their parametrages and the
// deleted ones; a search that filters it; the choice of one to open.
#include "report/preview/Editions.h"
#include "report/templates/ArbreParametrages.h"
#include "report/templates/Impression.h"
#include "ui/foundation/Dialogues.h"

#include <QHash>
#include <QSet>

#include <utility>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace zov {

class TZov_Bouton;
class TxBandeListe;

// The band's text for the unreadable files: "" when none.
QString TexteBandeIllisibles(const QStringList& illisibles);

// The settings' command: the right first (refused: nothing opens), then
// the designer on the list of the open dossier's parametrages; a failure
// says « Paramétrage des éditions impossible : … ».
void xGererParametragesEditions();

class TFParametrages : public TxFenetreDialogue {
public:
    // The designer on the list (the settings' command).
    static void Gerer(const report::TxContexteEdition& contexte);
    // True when a new entry or a parametrage was chosen, given in noeud.
    static bool Choisir(const report::TxContexteEdition& contexte, QWidget* proprietaire, bool gestesReduits,
                        report::TxNoeudParametrage& noeud);
    static bool Choisir(const report::TxContexteEdition& contexte, report::TxNoeudParametrage& noeud);

    void Rafraichir(const QString& cle);
    QTreeWidget* Arbre() const { return FArbreVue; }
    QLineEdit* Recherche() const { return FRecherche; }
    QString TexteBande() const;
    // The band's close button, in the window's coordinates ("" when hidden).
    QRect FermerBande() const;
    const report::TxNoeudParametrage* Selection() const;
    void Ouvrir();
    // The commands of the selected node (its command bits), each on its
    // own when the bit is set.
    uint16_t Gestes() const;
    void Renommer();
    void Dupliquer();
    void Supprimer();
    void Deplacer(int32_t sens);
    void Apercu();
    void Versions();
    void Importer();
    void Exporter();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TFParametrages(QWidget* proprietaire);
    void Remplir();
    void Selectionner(const QString& cle, const QString& cleType);
    void MajCommandes();
    void MenuNoeud(const QPoint& ou);

    report::TxContexteEdition FContexte;
    bool FGestesReduits = true, FAvecInconnus = true, FRemplissage = false, FPremier = true;
    QVector<report::TxNoeudParametrage> FNoeuds;
    QStringList FIllisibles;
    // The parametrages whose shipped template changed since the text they
    // last followed, by lower-cased path: what the list says of them.
    QHash<QString, report::TxModeleLivreChange> FChanges;
    // A parametrage, or its factory copy, the dossier does not take as it
    // is (report/templates/EmpreintesModeles.h): the mark of its line, then
    // the sentence of its tooltip.
    QHash<QString, std::pair<QString, QString>> FEmpreintes;
    QSet<QString> FOuverts;
    int FChoisi = -1;
    QString FBandeFermee;
    QLineEdit* FRecherche = nullptr;
    QTreeWidget* FArbreVue = nullptr;
    TxBandeListe* FBande = nullptr;
    TZov_Bouton* FOuvrir = nullptr;
    TZov_Bouton* FFermer = nullptr;
    TZov_Bouton* FSupprimer = nullptr;
    TZov_Bouton* FApercu = nullptr;
    TZov_Bouton* FImporter = nullptr;
    TZov_Bouton* FExporter = nullptr;
    bool FOccupe = false;
    TZov_Bouton* FMonter = nullptr;
    TZov_Bouton* FDescendre = nullptr;
};

} // namespace zov
