#pragma once
// The base of every list screen: a toolbar (rights-aware, the right group
// kept on narrow windows), an optional header, the list grid over a source
// built from the subclass's SELECT and columns, the user's stored layout,
// saved views, the free condition and colour rules, opening and deleting a
// row, printing and exporting the filtered list, lists opened filtered.
#include "core/Objet.h"
#include "data/lists/Export.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Registre.h"

#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace zov {

class TxGrilleListe;

using TxPaireFiltre = std::pair<QString, QString>;
using TxDocumentImprimable = std::pair<QString, QString>; // key, caption

// The save-file question of an export: the chosen file and the index of the
// chosen filter; false when cancelled. Tests replace it.
using TxDemandeFichier = std::function<bool(QWidget* parent, const QString& titre, const QString& filtres,
                                            const QString& nomPropose, QString& fichier, int& indexFiltre)>;
inline TxDemandeFichier SurDemanderFichierExport;
bool DemanderFichierExport(QWidget* parent, const QString& titre, const QString& filtres, const QString& nomPropose,
                           QString& fichier, int& indexFiltre);
// The open-file question: an existing file, false when cancelled. Tests replace it.
using TxDemandeFichierOuvrir =
    std::function<bool(QWidget* parent, const QString& titre, const QString& filtres, QString& fichier)>;
inline TxDemandeFichierOuvrir SurDemanderFichierOuvrir;
bool DemanderFichierOuvrir(QWidget* parent, const QString& titre, const QString& filtres, QString& fichier);
// The folder question, from `depart` (Documents when empty or gone): an
// existing folder, false when cancelled. Tests replace it.
using TxDemandeDossier = std::function<bool(QWidget* parent, const QString& titre, const QString& depart, QString& dossier)>;
inline TxDemandeDossier SurDemanderDossier;
bool DemanderDossier(QWidget* parent, const QString& titre, const QString& depart, QString& dossier);
// Filters written "Label (*.x)|*.x|Other|*.y" turned into Qt's
// "Label (*.x);;Other (*.y)"; a text without "|" comes back unchanged.
QString FiltresQt(const QString& filtres);

class TxVueFichier : public TxVue {
    Q_OBJECT
public:
    explicit TxVueFichier(QWidget* parent = nullptr);
    ~TxVueFichier() override;

    TxGrilleListe* Grille() const { return FGrille; }
    TxSourceListe* Source() const { return FSource.get(); }
    // The id of the current row of a list keyed by a number; 0 when none.
    qint64 IdCourant() const;
    // The selected rows' ids, else the current one alone, else none.
    QVector<qint64> IdsChoisis() const;
    TxDispositionListe* Disposition() const { return FDisposition.get(); }
    bool DispositionSale() const { return FDispositionSale; }
    bool Imposee() const { return FImposee; }

    void Activer() override;
    bool PeutFermer() override;
    void Rafraichir() override;
    bool TraiterTouche(int& touche, Qt::KeyboardModifiers shift) override;

    TZov_Bouton* Bouton(const QString& cle) const;
    bool ABouton(const QString& cle) const { return Bouton(cle) != nullptr; }
    QString ClesBarre() const;

    // The toolbar keys that create a record, in their order: Ctrl+N presses
    // the one the bar has, or offers them all in a menu under the first.
    virtual QStringList ClesNouveau() { return {QStringLiteral("NOUVEAU")}; }
    // Those of ClesNouveau the bar has (shown, or held by « Plus »).
    QVector<TZov_Bouton*> BoutonsNouveau() const;
    // The bar's buttons that act on the current row (ClesDeLigne, shown or
    // held by « Plus »), in the bar's order: the row menu offers each of them
    // first, enabled as on the bar; one that opens its own menu opens it
    // where the row menu stood.
    QVector<TZov_Bouton*> BoutonsDeLigne();
    // The menu of the last Ctrl+N that had several to offer.
    QMenu* MenuNouveau() const { return FMenuNouveau; }
    // The form keys whose created records are rows of this list: its own
    // form, and a dialog of the list that names it (a payment).
    virtual QStringList FichesMontrees();

    static void OuvrirFiltree(const QString& cleEcran, const QStringList& colonnes, const QStringList& filtres,
                              bool devant);

    void ImprimerLaListe();
    // The request « La liste » prints as the list opens for this user (its
    // stored layout and filters), its rows never read: for the preview of the
    // list's template without the screen. False when the list does not print
    // itself or has no row.
    bool DemandeApercu(TxDemandeImpression& demande);
    // The list prints itself (« Imprimer », « La liste » of its menu, F3)
    // only for a print type the program ships a template for, or one the
    // dossier has a template of its own for.
    bool ImprimeLaListe();
    // The print type of the list.
    virtual QString TypeEdition() { return TypeEditionDeCle(Cle()); }
    void ExporterLaListe();
    void SupprimerLigne();
    void OuvrirLigne(int ligne);
    void BasculerTotaux();
    void ChangerSource(const QString& sqlBase, const QString& champCle);
    void Placer();

    // The table of a plain "SELECT * FROM" of one table, else ''.
    static QString TableDuSelect(const QString& sql);
    // "le client", "la ville", "l'échéance": a list's noun with its article.
    static QString NomAvecArticle(const QString& nom, bool feminin);
    // The list's noun as an object: « le client », « du client ».
    TxObjet ObjetListe() { return TxObjet::Defini(NomSingulier(), Feminin()); }
    virtual QString TableSource() { return TableDuSelect(SqlListe()); }

    // The buttons that need a right of the screen key: read when the toolbar
    // is built, and again once the key is known (CleConnue).
    void MajDroitsBarre();

protected:
    // ----- What a subclass describes
    virtual QString SqlListe() = 0;
    virtual QString SqlCles() { return {}; }
    virtual QStringList ColonnesLegeres() { return {}; }
    virtual QString ChampCle() = 0;
    virtual QString CleFiche() = 0;
    virtual QString CleDeLigne(int ligne);
    // The row key of a record one of FichesMontrees has just created; empty
    // when the list has no row of it.
    virtual QString CleDeLigneCreee(const QString& cleFiche, const QString& cleEnreg) { return cleEnreg; }
    virtual void DefinirColonnes() = 0;
    virtual void DispositionStandard();
    virtual bool RechargerAChaqueActivation() { return true; }
    virtual bool AvecFiche() { return true; }
    virtual QString NomSingulier() = 0;
    virtual QString NomPluriel() = 0;
    virtual bool Feminin() { return false; }
    virtual bool ExecuterAction(const QString& cle) { return false; }
    virtual bool SupprimerCle(const QString& cle) = 0;
    virtual bool ConfirmerSuppression(int ligne);
    // The row's code (CODE, else NUMERO), and "la banque BQ1" for the boxes.
    QString CodeDeLigne(int ligne) const;
    TxObjet DesignationLigne(int ligne);
    virtual void AjouterBoutonsApresOuvrir() {}
    virtual void AjouterBoutonsActions() {}
    virtual QString LibelleNouveau();
    virtual void AjouterBoutonsApresNouveau() {}
    // The title of the list's print: the preview's and its PDF's name.
    virtual QString TitreImpressionListe();
    // The print request without its list part: type, captions, owner, table.
    TxDemandeImpression DemandeListe();
    virtual bool AvecMenuImprimer() { return !DocumentsImprimables().isEmpty(); }
    virtual void ClicImprimer();
    virtual QVector<TxDocumentImprimable> DocumentsImprimables() { return {}; }
    // « Imprimer » prints the current row's documents: the button stays when
    // the list itself does not print.
    virtual bool ImprimeDesDocuments() { return AvecMenuImprimer(); }
    virtual void OuvrirSansFiche(int ligne);
    virtual int HauteurEntete() { return 0; }
    virtual void PlacerEntete(const QRect& rect) {}
    virtual void FiltresRecus(const QVector<TxPaireFiltre>& filtres) {}
    // The toolbar's keys that act on a row: off while the list has none,
    // offered by the row menu (the base: OUVRIR, SUPPRIMER, COPIER,
    // TRANSFERER, BORDEREAU).
    virtual QStringList ClesDeLigne();
    // Where the menu of a button opens: under it, or where the menu that ran
    // the button stood (the row menu).
    QPoint PointMenu(const QWidget* bouton) const;

    // ----- What a subclass calls
    void Construire();
    TZov_Bouton* AjouterBouton(const QString& cle, const QString& libelle, int glyphe, TxGenreBouton genre);
    void AjouterSeparateur();
    TxColonneListe* AjouterColonne(const QString& nom, const QString& titre, TxTypeColonne type, int largeur,
                                   bool visible = true, bool protegee = false);
    void AjouterColonnesZones(const QString& emplacement, const QString& sousType);
    void ChargerDisposition();
    void SauverDisposition();
    // The standard layout's grid options: the defaults with `figees` frozen
    // columns and, when asked, the totals row; the layout keeps them too.
    void OptionsStandard(int figees, bool totaux = false);

    void resizeEvent(QResizeEvent* e) override;
    void CleConnue() override { MajDroitsBarre(); }

private:
    void ClicBouton(const QString& cle);
    bool SurLaBarre(const TZov_Bouton* b) const { return !b->isHidden() || FBoutonsCaches.contains(b); }
    void AjouterActionsDeLigne(QMenu* menu);
    std::optional<QPoint> FPointMenu;
    void VerifierZones();
    bool PrendreFiltres(QVector<TxPaireFiltre>& paires);
    void EnregistrerVue();
    void Reinitialiser();
    void ColonnesDesRegles();
    void ImprimerDepuisMenu(int tag);

    TxGrilleListe* FGrille = nullptr;
    std::unique_ptr<TxSourceListe> FSource;
    std::unique_ptr<TxDispositionListe> FDisposition;
    QVector<TZov_Bouton*> FBoutons;
    QVector<QWidget*> FBarre;
    int FDebutDroite = -1;
    bool FDispositionSale = false;
    bool FImposee = false;
    int32_t FGenerationZones = 0;
    QMenu* FMenuImprimer = nullptr;
    bool FSansImpression = false; // « Imprimer » kept off the toolbar
    // « Plus » holds, in its menu, the toolbar's buttons the view's width
    // leaves no room for.
    TZov_Bouton* FBtPlus = nullptr;
    QMenu* FMenuPlus = nullptr;
    QVector<TZov_Bouton*> FBoutonsCaches;
    void ClicPlus();
    QMenu* FMenuNouveau = nullptr;
    void OffrirNouveau();
    QVector<TxDocumentImprimable> FDocsImprimer;
    // Turns off the buttons of ClesDeLigne while no row is current, and
    // back on those it turned off once one is.
    void MajBoutonsDeLigne();
    QSet<QString> FEteintsSansLigne;
    // The record a form of this list created since the last reading, once.
    QString CleCreee();
    quint64 FNumeroVu = DernierEnregistrement().Numero;
};

// A list that only shows: no form behind its rows, nothing deleted from it.
class TxVueConsultation : public TxVueFichier {
public:
    using TxVueFichier::TxVueFichier;

protected:
    QString CleFiche() override { return {}; }
    bool AvecFiche() override { return false; }
    bool SupprimerCle(const QString&) override { return false; }
};

// The list part of a print request: its SELECT, condition, sort and values,
// and each column's caption.
void PoserSelectionListe(TxDemandeImpression& demande, const TxSelectionListe& selection, const TxSourceListe* source);
// DemandeApercu of the list screen of that key, made for it and freed,
// never shown; false when the key has no list.
bool xDemandeListeEcran(const QString& cleEcran, TxDemandeImpression& demande);
// The list part of a print request, handed to the print hook.
void CompleterDemandeListe(TxDemandeImpression& demande, TxSourceListe* source, TxGrilleListe* grille,
                           const QString& nomPluriel);
// The spreadsheet row limit asked before an XLSX export: false stops;
// maxLignes is the limit to export with (0: none).
bool ConfirmerPlafondClasseur(TxSourceListe* source, int nbLignes, int& maxLignes);

} // namespace zov
