#pragma once
// The run facade: a template and a data context become a rendered document
// handed to a destination. The template is parsed once (script and every
// formula zone); each run gets a fresh layout and interpreter; the layout's
// document is copied with the page count written in, the imposed mention
// is stamped on every page, and the copy is delivered. After a failure the
// pages laid out so far are kept for the caller.
#include "report/language/DocumentRendu.h"
#include "report/language/Interfaces.h"
#include "report/language/ModeleEdition.h"
#include "report/language/Valeur.h"
#include "report/templates/Destinations.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <exception>
#include <memory>

namespace zov::report {

class TxExecution;
class TxEditionGroupee;

struct TxFonctionEnregistree {
    QString Nom;
    TxFonctionExterne Fonction;
};
TxFonctionEnregistree FonctionEnregistree(const QString& nom, TxFonctionExterne fonction);

struct TxVariableEdition {
    QString Nom;
    TxValeur Valeur;
};
TxVariableEdition VariableEdition(const QString& nom, const TxValeur& valeur);
TxVariableEdition VariableTexte(const QString& nom, const QString& texte);

// Everything the application gives a run. The journal is not owned.
struct TxContexteEdition {
    PxSource Source;
    PxListe ListeCourante;
    QVector<TxFonctionEnregistree> Fonctions;
    QVector<TxVariableEdition> Variables;
    QStringList* Journal = nullptr;
    TxRappelVoir RappelVoir;
    TxRappelFormulaire RappelFormulaire;
    TxRappelRecherche RappelRecherche;         // the questions window's, not the run's
    TxRappelDeverrouillage RappelDeverrouillage; // the designer's
    QString DossierModeles;
    QString FichierModele;
    QString TypeEdition;
    QString LibelleTypeEdition;
    QVector<TxTypeEdition> TypesEdition;
    bool AutoriserParametrage = false;
    int32_t LimitePages = 0;
    bool SansJournal = false;
    bool SansGlobalesAuJournal = false;
    TxRappelCourriel RappelCourriel;
    QString Courriel;
    QString MentionImposee;
    TxRappelExemple RappelExemple;
};

TxContexteEdition ContexteEdition(PxSource source, PxListe listeCourante, const QString& fichierModele,
                                  const QString& dossierModeles, const QString& typeEdition);

class TxImpression {
public:
    // The template is not owned and must outlive the object. With a current
    // list the run reads the source through a wrapper that answers with it.
    TxImpression(TxModele* modele, PxSource source, PxListe listeCourante, QStringList* journal);
    ~TxImpression();
    TxImpression(const TxImpression&) = delete;
    TxImpression& operator=(const TxImpression&) = delete;

    static std::unique_ptr<TxImpression> Depuis(TxModele* modele, const TxContexteEdition& contexte);
    void AppliquerContexte(const TxContexteEdition& contexte);

    // A name met again, case and accents ignored, replaces the earlier entry.
    void EnregistrerFonction(const QString& nom, TxFonctionExterne fonction);
    // Each unknown name (with or without a leading "_") returns 0.
    void AvecFonctionsAZero(const QStringList& noms);
    void DefinirVariable(const QString& nom, const TxValeur& valeur);
    void DefinirVariable(const QString& nom, const QString& texte);
    TxValeur Variable(const QString& nom) const;
    PxListe Liste(const QString& nom) const;

    // Runs the template and delivers the result, which the caller owns.
    std::unique_ptr<TxDocumentRendu> Imprimer(const TxDestination& destination);
    std::unique_ptr<TxDocumentRendu> PrendreDocumentInterrompu() { return std::move(FDocumentInterrompu); }

    TxModele* Modele() const { return FModele; }
    const PxSource& Source() const { return FSource; }
    QStringList* Journal() const { return FJournal; }
    const QVector<TxFonctionEnregistree>& Fonctions() const { return FFonctions; }
    const QVector<TxVariableEdition>& Variables() const { return FVariables; }
    TxExecution* Execution() const { return FExecution; }
    int32_t NbPages() const { return FNbPages; }
    bool ArreteeParUtilisateur() const { return FArretVoulu; }
    const TxDocumentRendu* DocumentInterrompu() const { return FDocumentInterrompu.get(); }

    TxRappelVoir RappelVoir;
    TxRappelFormulaire RappelFormulaire;
    TxRappelCourriel RappelCourriel;
    TxRappelPage RappelPage;
    int32_t LimitePages = 0;
    bool SansExecute = false;
    bool SansJournal = false;
    bool SansGlobalesAuJournal = false;
    QString DossierImages;
    QString MentionImposee;

private:
    friend class TxEditionGroupee;

    bool FonctionConnue(const QString& nom) const;
    // One run, without delivery nor journal line.
    std::unique_ptr<TxDocumentRendu> Executer();
    void GarderDocumentInterrompu(const TxDocumentRendu* document, const std::exception* erreur);
    void ApposerMention(TxDocumentRendu& document) const;

    TxModele* FModele;
    PxSource FSource;
    QStringList* FJournal;
    QVector<TxFonctionEnregistree> FFonctions;
    QVector<TxVariableEdition> FVariables;
    TxExecution* FExecution = nullptr;
    int32_t FNbPages = 0;
    std::unique_ptr<TxDocumentRendu> FDocumentInterrompu;
    bool FArretVoulu = false;
    int32_t FPagesAvant = 0; // pages of the earlier documents of a batch
};

// Parses the script and each formula zone; a formula's error names its block.
void PreparerModele(TxModele* modele);
// A file that is not usable for the dossier (EmpreintesModeles.h) is refused.
std::unique_ptr<TxModele> ChargerModele(const QString& fichier);
std::unique_ptr<TxDocumentRendu> RendreModele(TxModele* modele, const TxContexteEdition& contexte,
                                              const TxDestination& destination);
// The print gateway's entry: the context's template file, run and freed.
std::unique_ptr<TxDocumentRendu> RendreDocument(const TxContexteEdition& contexte, const TxDestination& destination);
QString DossierImagesContexte(const TxContexteEdition& contexte);
QString MentionExemple(const TxContexteEdition& contexte, const QString& typeEdition);

// A new document with the same pages, images and journal, the page-count
// marker of texts and journal replaced by the page count.
std::unique_ptr<TxDocumentRendu> CopierDocument(const TxDocumentRendu* document);

// The sentence a person reads of any failure (ClasserEchec): a script's
// error as raised (« Ligne 12 : … »), another in French, its raw text left
// to whoever shows the failure, which logs it; and its script line (0
// unless ExReport).
QString MessageErreur(const std::exception* erreur);
int32_t LigneErreur(const std::exception* erreur);
// The same sentence without its line: a script's error as its phrase
// (ExReport::Phrase), another as MessageErreur.
QString PhraseErreur(const std::exception* erreur);

} // namespace zov::report
