#pragma once
// The preview window: it runs the template itself (one document or a
// batch) with a stop button, then shows the pages with their journal, the
// block under the pointer, the variants of the type, the print panel, the
// PDF and the e-mail. A run in progress is stopped before the window closes
// or runs again; the view forgets a document before it is freed.
#include "report/templates/EditionGroupee.h"
#include "report/templates/Impression.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QBoxLayout;
class QListWidget;
class QMenu;
class QSpinBox;
class QSplitter;

namespace zov {

class TxBarreOutilsApercu;
class TxVueApercu;
class TZov_Bouton;
class TZov_Etiquette;
class TZov_ListeDeroulante;

// The designer over a template of the preview (or a new one of a type when
// fichier is blank), opened at a script line (0: none); true when something
// was saved. Filled by the designer's installer; empty: no "Modifier".
using TxConcevoir = std::function<bool(const report::TxContexteEdition& contexte, const QString& fichier,
                                       const QString& typeEdition, const QString& libelleType, int32_t ligne)>;
inline TxConcevoir SurConcevoir;
// The right that guards template editing.
bool PeutParametrer();

// The missing Voir and Form callbacks of a context: the default windows.
void xRappelsParDefaut(report::TxContexteEdition& contexte);

// What a print request adds to its context for the window: its title and
// the window it comes from. Set around the hook's call by the print gateway.
struct TxAppelApercu {
    QString Titre;
    QPointer<QWidget> Proprietaire;
};
class TxAppelApercuEnCours {
public:
    explicit TxAppelApercuEnCours(TxAppelApercu appel);
    ~TxAppelApercuEnCours();
    TxAppelApercuEnCours(const TxAppelApercuEnCours&) = delete;
    TxAppelApercuEnCours& operator=(const TxAppelApercuEnCours&) = delete;
    static TxAppelApercu Courant();

private:
    TxAppelApercu FAvant;
};

// What the band says of a preview that failed, the raw text to the error
// log: the template named and what failed, in French. A failure of the
// engine (its script, its text) says where it stopped, never the engine's
// words; any other its classified sentence (core/Echecs.h). modeleLu: the
// template's text was read; pages and ligne: those the failure left.
QString TexteEchecApercu(const QString& modele, const std::exception& e, bool modeleLu, int32_t pages, int32_t ligne);

class TFApercu : public QWidget {
public:
    // Opens the window over the owner (none: the active or main window) and
    // runs the context's template; a short run shows the window with its
    // pages. The window frees itself when closed.
    static TFApercu* Montrer(const report::TxContexteEdition& contexte, const TxAppelApercu& appel = {});
    static TFApercu* MontrerGroupe(const report::TxDemandeApercuGroupe& demande, const TxAppelApercu& appel = {});
    // Modal preview of a template being designed, run at design time on a
    // copy of its text (no Execute runs, unknown functions give 0); no
    // variants, no "Modifier". A journal entry chosen (Enter, double click)
    // or a placed block double-clicked hands its script line to ouvrirLigne;
    // true runs it again on the text as it then is.
    static void MontrerConception(std::function<QString()> texteModele, const report::TxContexteEdition& contexte,
                                  std::function<bool(int32_t ligne)> ouvrirLigne, QWidget* proprietaire = nullptr);
    // Tests: the shown design-time preview instead of its modal loop.
    static inline std::function<void(TFApercu* fenetre)> SurConception;
    bool EnConception() const { return FConception; }
    ~TFApercu() override;

    // Tests: called after each page laid out, before the stop is looked at.
    static inline std::function<void(TFApercu* fenetre, int32_t page)> SurPage;
    // Tests: the file the PDF goes to ("" gives up); default, a file dialog.
    static inline std::function<QString(QWidget* parent, const QString& propose)> SurDemanderFichierPdf;
    // Whether a mail server is set (the e-mail button is enabled then);
    // asked once per window, set at start by the shell. Empty: set.
    static inline std::function<bool()> SurMessagerieReglee;

    TxVueApercu* Vue() const { return FVue; }
    const report::TxDocumentRendu* Document() const { return FDocument.get(); }
    bool EnCours() const { return FEnCours; }
    QString TexteStatut() const;
    QString TexteDocument() const;
    QString TextePage() const;
    QString TexteBandeau() const; // "" when the band is hidden
    void MontrerBandeau(const QString& texte);
    QStringList Variantes() const { return FVariantes; }
    // The journal panel (built when first asked for, filled once shown).
    QListWidget* Journal() const;
    TZov_Bouton* Bouton(const QString& nom) const;
    QString FichierModele() const { return FContexte.FichierModele; }

    void Arreter();
    void ChoisirVariante(int32_t numero);
    void BasculerJournal();
    void BasculerPanneauImpression();
    // The print panel's settings and its button.
    void ReglerImpression(const QString& imprimante, int copies, int premiere, int derniere);
    QString ImprimanteChoisie() const;
    bool Imprimer();
    bool EnregistrerPdf();
    bool EnvoyerCourriel();
    // "Modifier": the template in the designer; run again when it was saved.
    void Modifier();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    explicit TFApercu(QWidget* proprietaire);
    void Paraitre();
    void Construire();
    void Executer();
    void Afficher();
    void MajActions();
    void MajPage();
    void PoserStatut(const QString& texte);
    void MajVariantes();
    void Survol(bool dansPage, int32_t page, double x, double y);
    void ChoisirEvenement(int ligne);
    void RemplirJournal();
    void ConstruireStatut();
    void ConstruireBandeau();
    void ConstruireJournal();
    void ConstruirePanneau();
    void ConstruireCourriel();
    TZov_Bouton* BoutonBarre(const char* nom, const QString& libelle, int glyphe, const QString& bulle,
                             std::function<void()> action, int place = -1);
    void MajPlagePages();
    QString DossierImages() const;
    QString NomModele() const;

    report::TxContexteEdition FContexte;
    bool FConception = false;
    std::function<QString()> FTexteConception;
    std::function<bool(int32_t)> FOuvrirLigne;
    void OuvrirLigne(int32_t ligne);
    QVector<report::TxDocumentDuGroupe> FDocumentsGroupe;
    bool FGroupe = false;
    QString FTitre;
    QStringList FJournalTexte;
    std::unique_ptr<report::TxModele> FModele;
    std::unique_ptr<report::TxDocumentRendu> FDocument;
    QVector<report::TxPlaceDuDocument> FPlaces;
    QString FErreur;
    // What the status line says when the pointer tells nothing (the print
    // panel's printer list, the last job sent).
    QString FStatutFond;
    bool FEnCours = false, FArretDemande = false, FFermerApres = false, FJournalRempli = false;
    QStringList FVariantes;
    QVector<int32_t> FNumeros;
    QStringList FFichiers;

    TxVueApercu* FVue = nullptr;
    TxBarreOutilsApercu* FBarre = nullptr;
    QWidget* FBandeau = nullptr;
    TZov_Etiquette* FTexteBandeau = nullptr;
    TZov_Etiquette* FStatut = nullptr;
    TZov_Etiquette* FEtiDocument = nullptr;
    QListWidget* FJournal = nullptr;
    QSplitter* FPartage = nullptr;
    QWidget* FPanneau = nullptr;
    QBoxLayout* FLigneCentre = nullptr;
    QBoxLayout* FLignePied = nullptr;
    TZov_ListeDeroulante* FImprimantes = nullptr;
    QSpinBox* FCopies = nullptr;
    QSpinBox* FDe = nullptr;
    QSpinBox* FA = nullptr;
    QMenu* FMenuVariantes = nullptr;
    QVector<TZov_Bouton*> FBoutons;
    TZov_Bouton* FCourriel = nullptr;
    bool FMessagerieReglee = true;
};

// Both preview hooks of the engine; and their removal.
void InstallerApercu();
void RetirerApercu();

} // namespace zov
