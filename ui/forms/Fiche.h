#pragma once
// The base view of every record form: a banner with the record's title, an
// optional header bar, tabbed sections holding the pages and a footer of
// buttons. The base owns the protocol around the record (open without
// marking it modified, track changes, read-only consultation, save, delete,
// print, ask before closing, keyboard shortcuts); a form only answers the
// virtual operations (load, write, title...).
//
// Also the banner and bar controls, and xPlacer, which places a control
// built in code from a rectangle in 96-dpi units.
#include "core/Objet.h"
#include "core/Zones.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Registre.h"

#include <QHash>
#include <QPointer>
#include <QSize>
#include <QVector>

#include <functional>

class QLineEdit;
class QScrollArea;
class QTimer;

namespace zov {

class TZov_Sections;
class TxAttenteEnregistrement;
class TxFenetreDialogue;
class TxBandeauConnexion;

// Gives the control its parent and its bounds scaled to the parent's DPI (the
// screen's without parent); a height not above 0 keeps the control's own
// pixel height. Returns the control.
QWidget* xPlacer(QWidget* controle, QWidget* parent, int x, int y, int largeur, int hauteur);
template <class C>
C* xPlacer(C* controle, QWidget* parent, int x, int y, int largeur, int hauteur)
{
    xPlacer(static_cast<QWidget*>(controle), parent, x, y, largeur, hauteur);
    return controle;
}

// The banner: title (selectable through a borrowed read-only field),
// subtitle, text at the right, the "modifiée" / "consultation" / "nouvelle" badge and a
// notice line with one button.
class TxBandeauFiche : public QWidget {
    Q_OBJECT
public:
    explicit TxBandeauFiche(QWidget* parent = nullptr);
    static int HauteurStandard(int ppp);

    const QString& Titre() const { return FTitre; }
    void SetTitre(const QString& v);
    const QString& SousTitre() const { return FSousTitre; }
    void SetSousTitre(const QString& v);
    const QString& InfoDroite() const { return FInfoDroite; }
    void SetInfoDroite(const QString& v);
    bool Modifiee() const { return FModifiee; }
    void SetModifiee(bool v);
    bool Consultation() const { return FConsultation; }
    void SetConsultation(bool v);
    // A new record nobody typed into yet: the badge says "nouvelle".
    bool Nouvelle() const { return FNouvelle; }
    void SetNouvelle(bool v);
    const QString& Avis() const { return FAvis; }
    void SetAvis(const QString& v);
    int AvisGenre() const { return FAvisGenre; }
    void SetAvisGenre(int v) { FAvisGenre = v; }
    TZov_Bouton* AvisBouton() const { return FAvisBouton; }
    QLineEdit* EditTitre() const { return FEditTitre; }

    QRect RectTitre() const;
    // The notice rectangle of the last paint (empty without notice).
    QRect RectAvis() const { return FRectAvis; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    int E(int v) const { return Echelle(v, PixelsParPouce(this)); }
    QString FTitre, FSousTitre, FInfoDroite, FAvis;
    bool FModifiee = false, FConsultation = false, FNouvelle = false;
    int FAvisGenre = 0;
    TZov_Bouton* FAvisBouton = nullptr;
    QLineEdit* FEditTitre = nullptr;
    QRect FRectAvis;
};

enum class TxBordFilet { bfHaut, bfBas, bfAucun };

// The plain bar of a form's header and footer, with its one-pixel rule.
class TxBarreFiche : public QWidget {
    Q_OBJECT
public:
    explicit TxBarreFiche(QWidget* parent = nullptr);
    TxBordFilet Filet() const { return FFilet; }
    void SetFilet(TxBordFilet v);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TxBordFilet FFilet = TxBordFilet::bfHaut;
};

class TxVueFiche : public TxVue {
    Q_OBJECT
public:
    explicit TxVueFiche(QWidget* parent = nullptr);
    ~TxVueFiche() override;

    // Loads the record of the key (empty: a new record).
    virtual void Ouvrir(const QString& cleEnreg);
    bool Enregistrer();
    void Annuler();
    void Supprimer();
    // The record is gone (deleted here, or found deleted once its answer
    // came back): the form closes with no question.
    void Supprimee();
    void Fermer();
    void MarquerModifiee();
    virtual void OublierModifications();
    QSize TailleNaturelle() const;
    // The client size, in pixels, that shows every page whole without a
    // scroll bar: banner, header, section strip and footer around the
    // largest page (its content's minimum size and the controls it holds).
    QSize TailleContenu() const;
    bool ImpressionProposee() const;
    bool SuppressionProposee() const;

    const QString& CleEnreg() const { return FCle; }
    bool Modifiee() const { return FModifiee; }
    bool Saisie() const { return FSaisie; }
    bool Consultation() const { return FConsultation; }
    bool EnChargement() const { return FEnChargement; }
    bool Elastique() const { return FElastique; }
    const QString& CleTaille() const { return FCleTaille; }

    TxBandeauFiche* Bandeau() const { return FBandeau; }
    TxBarreFiche* Entete() const { return FEntete; }
    TZov_Sections* Sections() const { return FSections; }
    TxBarreFiche* Pied() const { return FPied; }
    TZov_Bouton* BtnEnregistrer() const { return FBtnEnregistrer; }
    TZov_Bouton* BtnAnnuler() const { return FBtnAnnuler; }
    TZov_Bouton* BtnFermer() const { return FBtnFermer; }
    TZov_Bouton* BtnSupprimer() const { return FBtnSupprimer; }
    TZov_Bouton* BtnHistorique() const { return FBtnHistorique; }
    TZov_Bouton* BtnImprimer() const { return FBtnImprimer; }
    TZov_Bouton* BtnAction() const { return FBtnAction; }
    TZov_Bouton* BtnSecondaire() const { return FBtnSecondaire; }
    TZov_Bouton* BtnDevise() const { return FBtDevise; }

    // The record locks of the dossier changed.
    virtual void VerrouChange();
    // The server of the program's connection is back: what the form could
    // not read from it while it was away is read now.
    virtual void ConnexionRevenue() {}
    // Another screen or workstation saved data (key of the saving screen, or empty).
    virtual void DonneesChangeesAilleurs(const QString& cle) { (void)cle; }
    // Tells, once, a save of the record made by someone else.
    virtual void TableChangeeAilleurs(const QString& table);

    bool TientVerrou() const { return FVerrou; }
    // A save whose answer was lost waits for its key to be looked up: the
    // form frozen, what is typed shown, nothing saved again before
    // (ui/forms/AttenteEnregistrement.h).
    bool EnregistrementEnAttente() const;
    TxAttenteEnregistrement* AttenteEnregistrement() const { return FAttenteEnr; }
    // The server of the program's connection stopped answering (perdue) or
    // is back: a strip over the banner's lower line says so (the shell
    // tells the forms in a window of their own). The return is said only
    // after a loss, and goes with the next save.
    void MontrerEtatConnexion(bool perdue);
    // nullptr until the first loss.
    TxBandeauConnexion* BandeauConnexion() const { return FBandeauConnexion; }
    // The same, made when missing (a save's wait shows in it).
    TxBandeauConnexion* BandeauConnexionCree();
    // What a save whose answer was lost turned out to be, in the strip, in
    // a window of its own or in a tab (alerte: it did not land); said until
    // the next save.
    void MontrerIssueEnregistrement(const QString& texte, bool alerte);
    // 0 none, 1 held elsewhere, 2 changed elsewhere, 3 taken over while editing.
    int AvisGenre() const { return FAvisGenre; }
    qint64 DernierJournal() const { return FDernierJournal; }
    void ClicAvis();
    // Heartbeat of the held lock, 300,000 ms; tests shorten it (0: back to it).
    static void DefinirBattementVerrou(int millisecondes);
    virtual void Imprimer();
    virtual QString LibelleFenetre() { return TitreFiche(); }

    bool PeutFermer() override;
    void Rafraichir() override;
    void MajTheme() override;
    bool TraiterTouche(int& touche, Qt::KeyboardModifiers shift) override;
    QString TitreOnglet() override { return TitreFiche(); }
    // The first field of the shown section's page, then of the header, then
    // anywhere in the form (a check box placed in the banner comes last); a
    // new record the header's first (its code) before the page's.
    void FocaliserDebut() override;

    // Raised after open and save so that the host updates its caption.
    TxSurNotification OnTitreChange;

    // Opens a record form through the shell ("0" is a new record).
    static void OuvrirFiche(const QString& cleVue, const QString& cleDroit, const QString& cleEnreg);

    void ExecuterEnChargement(const std::function<void()>& action);
    // What only some pages show and read (a stock by depot) is filled when
    // one of them is shown: at once when it is the shown one, else when its
    // tab is chosen (a click, Alt+letter, Ctrl+PgDown, a refusal that opens
    // it); a later call for the same pages replaces the fill, each opening
    // forgets those of the one before, and a new record or a save runs
    // those left first.
    void RemplirALaPremiereApparition(const QVector<QWidget*>& pages, const std::function<void()>& remplir);
    // The fills still waiting for their page.
    int RemplissagesEnAttente() const { return int(FRemplissages.size()); }
    void SurveillerControles(QWidget* conteneur);
    void FigerControles(QWidget* conteneur);
    void DefigerControles(QWidget* conteneur);
    void PasserEnConsultation() { FConsultation = true; }
    void MajBandeau();
    void MajBoutons();
    void DisposerBoutons();
    void DisposerBandeau();
    void DefinirTailleNaturelle(int largeur, int hauteur);
    void DefinirCleTaille(const QString& cle);
    void DefinirHauteurEntete(int hauteur);
    void PoserDansEntete(QWidget* controle);
    void PoserDansBandeau(QWidget* controle);
    void PoserDevise(const QString& libelle);
    // Walks the fields depth first: the first that refuses gets its section and the focus.
    bool ControlerSaisies(QWidget* conteneur);

    // ----- Supplementary zones (FicheZones.cpp): a form whose TableZones
    // names a placement gets a "Supplément" section with one control per
    // field defined there, read at each opening and written after each save,
    // for the record CibleHistorique answers.
    const QVector<TxZone>& Zones() const { return FZones; }
    // The section's page; nullptr while the form has none.
    QScrollArea* PageSupplement() const { return FPageSupplement; }
    // One control per zone, in the zones' order.
    const QVector<QWidget*>& ChampsZones() const { return FChampsZones; }
    // Set by a form's Charger that loads a copy: a new record then shows the
    // source's values. Each Ouvrir sets it back to 0 before Charger.
    void DefinirSourceSupplement(qint64 id) { FIdSourceSupplement = id; }
    qint64 SourceSupplement() const { return FIdSourceSupplement; }
    // The input control of a zone, placed in the page at its origin.
    QWidget* CreerChampZone(QWidget* page, const TxZone& zone);
    void DisposerSupplement();
    // Null when the control holds no value.
    static QVariant ValeurChampZone(QWidget* controle);
    static void PoserValeurChampZone(QWidget* controle, const QVariant& valeur);

protected:
    virtual void Charger(const QString& cle) = 0;
    // The record's key as text; empty: not saved (no message).
    virtual QString Ecrire() = 0;
    virtual bool SupprimerFiche() { return false; }
    virtual bool ConfirmerSuppression();
    virtual bool SuppressionPossible() { return true; }
    virtual bool EstNouvelle(const QString& cle) { return cle.isEmpty(); }
    // A new record that holds nothing a person did: not prepared elsewhere,
    // and every control (fields, lists, dates, boxes, sheets and tables) as
    // the form opened it.
    bool NouvelleVide();
    // The save of a key (F2, Ctrl+S): the grid cell being typed ends first
    // as Tab ends it, then the form's question, then Enregistrer.
    bool EnregistrerParTouche();
    // Asked before a key saves what the save button does without a question
    // when the save cannot be taken back (a stock document validated, a
    // document numbered); false: nothing is saved, or the form saved
    // otherwise (kept as a draft).
    virtual bool ConfirmerEnregistrementParTouche() { return true; }
    // The closing question and the save its "Enregistrer" runs.
    virtual QString QuestionFermeture();
    virtual bool EnregistrerAvantFermeture() { return Enregistrer(); }
    // The box of that question: mrYes saves (EnregistrerAvantFermeture), mrNo
    // closes, mrCancel keeps the form; vide: typed into, then emptied again.
    virtual int DemanderAvantFermeture(bool vide);
    // A new record made elsewhere and given to the form (a document another
    // screen prepared): untouched, it is still worth a question at closing.
    virtual bool PrepareeAilleurs() { return false; }
    virtual bool EnregistrableSansModification() { return false; }
    virtual void ApresChargement() {}
    virtual void ApresEnregistrement() {}
    virtual bool ProposerSuite() { return true; }
    // After a validation (stock documents, stock-taking, manufacturing): the
    // "STOCK.APRES_VALIDATION" choice, a new form opening with that key.
    void SuiteApresValidation(const QString& cleEnreg);
    virtual bool BoutonAction(QString& libelle, int& glyphe, bool& actif);
    virtual void ExecuterAction() {}
    virtual bool ActionEnConsultation() { return false; }
    virtual bool ActionAvecMenu() { return false; }
    virtual bool BoutonSecondaire(QString& libelle, int& glyphe, bool& actif);
    virtual void ExecuterSecondaire() {}
    virtual bool SecondaireAvecMenu() { return false; }
    virtual bool CibleHistorique(QString& table, int64_t& id);
    // The placement of the form's supplementary zones ("CLIENT"...); empty: none.
    virtual QString TableZones() { return {}; }
    // The document kind that selects the zones of a document placement.
    virtual QString SousTypeZones() { return {}; }
    virtual bool ImpressionPossible() { return false; }
    virtual bool ImpressionSiNouvelle() { return false; }
    virtual bool DemandeImpression(TxDemandeImpression& demande) { (void)demande; return false; }
    virtual QString TitreFiche() = 0;
    virtual QString SousTitreFiche() { return {}; }
    virtual bool Valider() { return true; }
    // What the form holds, feminine and singular: the subject of « … a été
    // modifiée » (« La fiche du véhicule ») and the object of a failure.
    virtual TxObjet Designation();
    // What a failed save names: « L'enregistrement de … n'a pas abouti ».
    virtual TxObjet ObjetEnregistrement() { return Designation(); }
    // A save whose answer was lost turned out to have landed as the record
    // of cle (its key found once the server answered): the zones typed
    // with it are written, the record read again and held, the lists told.
    void EnregistrementRetrouve(const QString& cle);
    // The key the form's save writes in its row (Ecrire passes it to the
    // data layer), drawn once and kept until that save is known to have landed.
    QString CleDEnregistrement();
    // The waiting save turned out to have landed as the row of id: the
    // record read again by that id, held, and said in the strip.
    virtual void EnregistrementAbouti(qint64 id);
    // What the strip names of a save found landed, once read again.
    virtual TxObjet ObjetAbouti() { return ObjetEnregistrement(); }
    // What a deletion takes away, named before it goes (its row gone, nothing
    // names it after).
    virtual TxObjet ObjetSupprime() { return ObjetAbouti(); }
    // What the form's save makes, singular and without its number (« l'entrée
    // en stock »): a way out while it waits, and the session's line once the
    // form closed, name it.
    virtual TxObjet ObjetEnAttente() { return ObjetAbouti(); }
    // The right key the form opens with again (OuvrirFiche), from the
    // session's line; empty: its own key.
    virtual QString CleDroitFiche() { return {}; }
    // The wait named as the form is now (before a save of its own path).
    void PreparerAttente();
    // A failure met while the save checks the record (Valider): the box names
    // the save, the inner step goes to the error log only.
    void MontrerEchecEnregistrement(const std::exception& e, const QString& etape);
    virtual void ChoisirDevise() {}

    void ClicHistorique();
    void resizeEvent(QResizeEvent* e) override;

private:
    void PrendreVerrou(const QString& cle);
    void RelacherVerrou();
    void BattreVerrou();
    void ArmerBattement();
    // False, said with the holder, when another live workstation has taken
    // the record's lock: a save from here would write over its work.
    bool VerrouEncoreAMoi();
    // Asks before taking the record from a live holder; true when free.
    bool ConfirmerReprise();
    QHash<QWidget*, QString> Empreintes() const;
    // Takes the record's lock from its holder; a failure is shown, nothing changes.
    bool ForcerVerrou();
    void LireDernierJournal();
    void MontrerAvis(int genre, const QString& texte, const QString& bouton);
    void EffacerAvis();
    void SuiteApresEnregistrement();
    void RestaurerLibelles();
    QWidget* PageDe(QWidget* controle) const;
    void PreparerSupplement();
    void LireSupplement();
    void EcrireSupplement();
    void RemplirPage(QWidget* page);
    void RemplirTout();

    bool FEnFermeture = false;
    TxAttenteEnregistrement* FAttenteEnr = nullptr;
    TxBandeauFiche* FBandeau = nullptr;
    TxBandeauConnexion* FBandeauConnexion = nullptr;
    QPointer<QWidget> FControleBandeau;
    TxBarreFiche* FEntete = nullptr;
    TZov_Sections* FSections = nullptr;
    TxBarreFiche* FPied = nullptr;
    TZov_Bouton *FBtnEnregistrer = nullptr, *FBtnAnnuler = nullptr, *FBtnFermer = nullptr, *FBtnSupprimer = nullptr,
                *FBtDevise = nullptr, *FBtnHistorique = nullptr, *FBtnImprimer = nullptr, *FBtnAction = nullptr,
                *FBtnSecondaire = nullptr;
    QString FCle;
    bool FModifiee = false, FSaisie = false, FConsultation = false, FEnChargement = false;
    // What each control of a new record held once opened (NouvelleVide).
    QHash<QWidget*, QString> FEmpreintes;
    int FLargeurNaturelle = 0, FHauteurNaturelle = 0;
    bool FElastique = false;
    QString FCleTaille;
    bool FAnnulerCourt = false;
    bool FVerrou = false;
    QString FVerrouEcran, FVerrouCle;
    QTimer* FTimerVerrou = nullptr;
    int FAvisGenre = 0;
    qint64 FDernierJournal = 0;
    bool FFigee = false;
    QScrollArea* FPageSupplement = nullptr;
    QVector<TxZone> FZones;
    QVector<QWidget*> FChampsZones;
    qint64 FIdSourceSupplement = 0;
    bool FSupplementPret = false;
    struct TxRemplissage {
        QVector<QWidget*> Pages;
        std::function<void()> Remplir;
    };
    QVector<TxRemplissage> FRemplissages;
};

// What each control a person types into holds in a window (fields, lists,
// dates, numbers, boxes, sheets and tables), to tell later whether
// anything was typed.
QHash<QWidget*, QString> EmpreintesSaisie(const QWidget* fenetre);
// A control changed since those, or one made since with a text typed in.
bool SaisieChangee(const QWidget* fenetre, const QHash<QWidget*, QString>& avant);
// A dialog whose typing makes a record: from now, a closing that would drop
// what was typed since (or what prepare says was prepared for it) asks
// first, Enter keeping the dialog (TxFenetreDialogue::OnAbandon).
void DemanderAvantAbandon(TxFenetreDialogue* dialogue, const std::function<bool()>& prepare = {});

// A borderless scrolled page in the theme's background colour, its content
// at least largeur x hauteur (96-dpi units at vue's DPI) and put in contenu;
// for a page its screen keeps, places or adds to its sections itself.
QScrollArea* PageDefilee(QWidget* vue, int largeur, int hauteur, Qt::ScrollBarPolicy horizontale, QWidget*& contenu);

// The same page added to the form's sections; returns the content to place
// the controls on.
QWidget* AjouterPage(TxVueFiche* fiche, const QString& titre, int largeur, int hauteur, int glyphe,
                     Qt::ScrollBarPolicy horizontale = Qt::ScrollBarAlwaysOff,
                     const QString& cle = QStringLiteral("GENERAL"));

} // namespace zov
