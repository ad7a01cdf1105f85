/*
 * Runs a template against a data source, checks and stamps the pages, then leaves them for a
 * preview or delivers them as a PDF, a print or a mail. RendreDocument loads and parses the file,
 * TxImpression::Depuis carries the context over, and Imprimer checks the destination, calls
 * Executer and passes the result to Livrer. Executer builds a new interpreter and layout for each
 * run and replays the functions and variables kept in the object; FExecution points to that
 * interpreter only during the run. A run returns a copy with its page totals filled in; after a
 * failure, a partial copy may wait in FDocumentInterrompu.
 */
#include "report/templates/Impression.h"

#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "report/language/Analyse.h"
#include "report/language/Execution.h"
#include "report/output/Mesure.h"
#include "report/templates/EmpreintesModeles.h"
#include "report/templates/IbansImprimes.h"
#include "report/templates/MiseEnPage.h"
#include "report/templates/Modele.h"
#include "report/templates/SourcesDecorees.h"

#include <QFileInfo>

namespace zov::report {

namespace {

// 0.6 em a character at 7 points, in mm.
constexpr double LargeurCaractereMention = 7 * 0.21166666666666664;
constexpr double HauteurMention = 2.9633333333333334;
constexpr int32_t EncreMention = 0xC00000;

// Keeps one entry per name, compared without accents: a second definition takes the place of the
// first, at the same position in the list.
template <class T>
void RemplacerOuAjouter(QVector<T>& liste, T entree)
{
    for (T& e : liste)
        if (MemeTexteSansAccents(e.Nom, entree.Nom)) {
            e = std::move(entree);
            return;
        }
    liste.append(std::move(entree));
}

} // namespace

TxFonctionEnregistree FonctionEnregistree(const QString& nom, TxFonctionExterne fonction)
{
    return {nom, std::move(fonction)};
}

TxVariableEdition VariableEdition(const QString& nom, const TxValeur& valeur) { return {nom, valeur}; }

TxVariableEdition VariableTexte(const QString& nom, const QString& texte) { return {nom, TxValeur::DeTexte(texte)}; }

TxContexteEdition ContexteEdition(PxSource source, PxListe listeCourante, const QString& fichierModele,
                                  const QString& dossierModeles, const QString& typeEdition)
{
    TxContexteEdition c;
    c.Source = std::move(source);
    c.ListeCourante = std::move(listeCourante);
    c.FichierModele = fichierModele;
    c.DossierModeles = dossierModeles;
    c.TypeEdition = typeEdition;
    c.AutoriserParametrage = true;
    return c;
}

// Null is what a catch (...) passes, when there is no std::exception to describe. The result is
// not empty, so it can be shown as it is.
QString MessageErreur(const std::exception* erreur)
{
    if (!erreur)
        return Traduire(QStringLiteral("Erreur inconnue"));
    const QString phrase = ClasserEchec(*erreur).Phrase;
    return phrase.isEmpty() ? Traduire(QStringLiteral("L'édition a été abandonnée.")) : phrase;
}

// 0 means that no line is known, also for failures that are not an ExReport.
int32_t LigneErreur(const std::exception* erreur)
{
    const auto* r = dynamic_cast<const ExReport*>(erreur);
    return r ? r->Ligne() : 0;
}

// Prefers the sentence an ExReport carries apart from its line, for places that show the line
// separately; otherwise it is the same text as MessageErreur.
QString PhraseErreur(const std::exception* erreur)
{
    if (const auto* r = dynamic_cast<const ExReport*>(erreur); r && !r->Phrase().Texte().isEmpty())
        return r->Phrase().Texte();
    return MessageErreur(erreur);
}

// ---------------------------------------------------------------- the object

TxImpression::TxImpression(TxModele* modele, PxSource source, PxListe listeCourante, QStringList* journal)
    : FModele(modele), FJournal(journal)
{
    if (!modele)
        throw ExReport(QStringLiteral("Aucun modèle à imprimer"));
    if (!source)
        throw ExReport(QStringLiteral("Aucune source de données pour l'édition"));
    // With a current list, the source is wrapped so that the run reaches both through the single
    // FSource.
    if (listeCourante)
        FSource = std::make_shared<TxSourceAvecListeCourante>(std::move(source), std::move(listeCourante));
    else
        FSource = std::move(source);
}

TxImpression::~TxImpression() = default;

std::unique_ptr<TxImpression> TxImpression::Depuis(TxModele* modele, const TxContexteEdition& contexte)
{
    auto r = std::make_unique<TxImpression>(modele, contexte.Source, contexte.ListeCourante, contexte.Journal);
    r->AppliquerContexte(contexte);
    return r;
}

// The callbacks, limit and journal switches of the context replace those of the object, even when
// they are empty or zero; the journal is the exception, kept when the context has none.
void TxImpression::AppliquerContexte(const TxContexteEdition& contexte)
{
    for (const TxFonctionEnregistree& f : contexte.Fonctions)
        EnregistrerFonction(f.Nom, f.Fonction);
    for (const TxVariableEdition& v : contexte.Variables)
        DefinirVariable(v.Nom, v.Valeur);
    RappelVoir = contexte.RappelVoir;
    RappelFormulaire = contexte.RappelFormulaire;
    LimitePages = contexte.LimitePages;
    SansJournal = contexte.SansJournal;
    SansGlobalesAuJournal = contexte.SansGlobalesAuJournal;
    if (contexte.Journal)
        FJournal = contexte.Journal;
    RappelCourriel = contexte.RappelCourriel;
    DossierImages = DossierImagesContexte(contexte);
    MentionImposee = contexte.MentionImposee;
    // The mention given by the RappelExemple hook wins over MentionImposee when it is not blank.
    const QString m = MentionExemple(contexte, FModele->TypeEdition);
    if (!m.trimmed().isEmpty())
        MentionImposee = m;
}

void TxImpression::EnregistrerFonction(const QString& nom, TxFonctionExterne fonction)
{
    if (nom.trimmed().isEmpty())
        throw ExReport(QStringLiteral("Une fonction enregistrée doit avoir un nom"));
    // The list takes a copy and the running interpreter gets the original: moving it first would
    // leave an empty function in the list for the next run.
    RemplacerOuAjouter(FFonctions, TxFonctionEnregistree{nom, fonction});
    if (FExecution)
        FExecution->EnregistrerFonction(nom, std::move(fonction));
}

// A name and the same name with a leading underscore count as one function: asking for _TOTAL
// finds TOTAL, and asking for TOTAL finds _TOTAL.
bool TxImpression::FonctionConnue(const QString& nom) const
{
    const QString k = SansAccents(nom.trimmed());
    const QString jumeau = k.startsWith(u'_') ? k.mid(1) : u'_' + k;
    for (const TxFonctionEnregistree& f : FFonctions) {
        const QString n = SansAccents(f.Nom.trimmed());
        if (n == k || n == jumeau)
            return true;
    }
    return false;
}

// Gives a function returning 0 to the names not yet known, so the real ones must be registered
// before. Registered afterwards, TOTAL would replace a zero TOTAL but leave a zero _TOTAL beside
// it.
void TxImpression::AvecFonctionsAZero(const QStringList& noms)
{
    const TxFonctionExterne zero = [](const TxValeurs&) { return TxValeur::DeNombre(0); };
    for (const QString& n : noms) {
        const QString t = n.trimmed();
        if (!t.isEmpty() && !FonctionConnue(t))
            EnregistrerFonction(t, zero);
    }
}

void TxImpression::DefinirVariable(const QString& nom, const TxValeur& valeur)
{
    if (nom.trimmed().isEmpty())
        throw ExReport(QStringLiteral("Une variable d'édition doit avoir un nom"));
    // Kept for the runs to come and, when one is under way, passed to its interpreter at once.
    RemplacerOuAjouter(FVariables, TxVariableEdition{nom, valeur});
    if (FExecution)
        FExecution->DefinirVariableEdition(nom, valeur);
}

void TxImpression::DefinirVariable(const QString& nom, const QString& texte)
{
    DefinirVariable(nom, TxValeur::DeTexte(texte));
}

TxValeur TxImpression::Variable(const QString& nom) const
{
    // Values live in the interpreter, so they can be read during a run, from a callback for
    // example; before and after it the answer is empty.
    return FExecution ? FExecution->Variable(nom) : TxValeur::Vide();
}

PxListe TxImpression::Liste(const QString& nom) const { return FExecution ? FExecution->Liste(nom) : nullptr; }

// ---------------------------------------------------------------- the run

std::unique_ptr<TxDocumentRendu> TxImpression::Executer()
{
    // ScriptAnalyse tells whether the template is prepared, so a second run of the same template
    // does not parse it again.
    if (!FModele->ScriptAnalyse)
        PreparerModele(FModele);
    auto page = std::make_shared<TxMiseEnPage>(FModele, std::make_shared<TxMesure>());
    // The wrapper is made for this run alone; FSource stays as it was for the next one.
    const PxSource source = SansExecute ? std::make_shared<TxSourceSansExecute>(FSource) : FSource;
    TxExecution execution(FModele, source, page, FJournal);
    // Clears FExecution on each way out, exceptions included. Declared after execution, it is
    // destroyed before it, so the pointer does not outlive the local object it designates.
    struct TxFinExecution {
        TxExecution*& Execution;
        ~TxFinExecution() { Execution = nullptr; }
    } fin{FExecution};
    FExecution = &execution;

    execution.DefinirRappelVoir(RappelVoir);
    execution.DefinirRappelFormulaire(RappelFormulaire);
    execution.DefinirLimitePages(LimitePages);
    // The number of pages laid out before this document, which lets a batch count on from one
    // document to the next.
    execution.DefinirPagesAvant(FPagesAvant);
    // Once the caller asked for the stop, the pages the layout still ends
    // (its last one) are not offered again.
    bool arretDemande = false;
    if (RappelPage)
        page->RappelPage = [this, &execution, &arretDemande](TxDocumentRendu& document, int32_t numero) {
            if (arretDemande || (LimitePages > 0 && numero > LimitePages))
                return true;
            if (RappelPage(document, numero))
                return true;
            arretDemande = true;
            execution.ArreterParUtilisateur(
                QStringLiteral("Mise en page arrêtée par l'utilisateur après %1")
                    .arg(Denombrer(FPagesAvant + numero, QStringLiteral("%d page"), QStringLiteral("%d pages"))));
        };
    page->Document()->Journal().Actif = !SansJournal;
    execution.DefinirSansGlobalesAuJournal(SansGlobalesAuJournal);

    // The interpreter is new at each run and knows none of these, so the lists are replayed before
    // the script starts.
    for (const TxFonctionEnregistree& f : FFonctions)
        execution.EnregistrerFonction(f.Nom, f.Fonction);
    FArretVoulu = false;
    for (const TxVariableEdition& v : FVariables)
        execution.DefinirVariableEdition(v.Nom, v.Valeur);

    bool arretMiseEnPage = false;
    // A failure first puts the pages laid out so far aside, then goes on to the caller with a bare
    // throw, which keeps the type of the exception.
    try {
        execution.Executer();
    } catch (const ExArretMiseEnPage&) {
        // the layout's own stop signal, should it get past the interpreter:
        // a stop, not a failure
        arretMiseEnPage = true;
    } catch (const std::exception& e) {
        GarderDocumentInterrompu(page->Document(), &e);
        throw;
    } catch (...) {
        GarderDocumentInterrompu(page->Document(), nullptr);
        throw;
    }
    FArretVoulu = execution.ArretVoulu() || arretMiseEnPage;

    // The copy is made once the layout has ended, when the number of pages is known. The IBAN
    // check that follows is outside the try: a refusal goes straight to the caller and no
    // interrupted document is kept for it.
    auto resultat = CopierDocument(page->Document());
    // What the template made of the bank details, before anything shows it.
    ExigerIbansDuDossier(*resultat, FModele->Libelle);
    ApposerMention(*resultat);
    FNbPages = resultat->NbPages();
    return resultat;
}

// Called while an exception is being handled. A document with neither pages nor journal entries is
// not worth keeping, and FDocumentInterrompu then stays null.
void TxImpression::GarderDocumentInterrompu(const TxDocumentRendu* document, const std::exception* erreur)
{
    FDocumentInterrompu.reset();
    if (!document || (document->NbPages() == 0 && document->Journal().Nombre() == 0))
        return;
    try {
        // Without a line in the error itself, the line the journal had reached is the nearest
        // indication, provided the journal was active.
        int32_t ligne = LigneErreur(erreur);
        if (ligne <= 0 && document->Journal().Actif)
            ligne = document->Journal().LigneCourante;
        const QString complet = MessageErreur(erreur);
        // The journal gives the line apart: the sentence goes without it.
        const QString message = LigneErreur(erreur) > 0 ? PhraseErreur(erreur) : complet;
        auto copie = CopierDocument(document);
        // The failure becomes the last event of the journal, placed on the last page laid out,
        // while MessageInterruption below keeps the complete message.
        if (copie->Journal().Actif) {
            TxEvenement e;
            e.Sorte = seMessage;
            e.Cause = ceErreur;
            e.Page = copie->NbPages();
            e.Ligne = ligne;
            e.Texte = message;
            copie->Journal().Ajouter(e);
        }
        copie->Interrompu = true;
        copie->MessageInterruption = complet;
        copie->LigneInterruption = ligne;
        // Its pages are shown too: none with bank details the dossier lacks.
        ExigerIbansDuDossier(*copie, FModele->Libelle);
        FDocumentInterrompu = std::move(copie);
    } catch (...) {
        // A refused IBAN ends here as well. Nothing may leave this method, or it would take the
        // place of the error that the caller is about to rethrow.
        FDocumentInterrompu.reset();
    }
}

void TxImpression::ApposerMention(TxDocumentRendu& document) const
{
    const QString texte = MentionImposee.trimmed();
    if (texte.isEmpty())
        return;
    TxPrimitive p;
    p.Sorte = spTexte;
    p.Texte = texte;
    p.Style = TxStyle::ParDefaut();
    p.Style.Taille = 7;
    p.Style.Gras = true;
    p.Style.Encre = EncreMention;
    p.Style.Fond = SansCouleur;
    p.Rotation = 90;
    p.X = 2.5;
    // Ten characters give 10 × 1.4817 + 2, about 16.8 mm. As the text is turned by 90 degrees,
    // this length runs along the height of the page, hence its addition to the top margin for Y:
    // 26.8 with a margin of 10.
    p.Largeur = double(texte.size()) * LargeurCaractereMention + 2;
    p.Hauteur = HauteurMention;
    p.Y = FModele->MargeHaut + p.Largeur;
    // The same primitive goes on each page, after the page's own content.
    for (auto& page : document.Pages)
        page->Primitives.append(p);
}

std::unique_ptr<TxDocumentRendu> TxImpression::Imprimer(const TxDestination& destination)
{
    // Dropped before the checks, so that a refused destination does not leave the pages of an
    // earlier run to be taken for those of this one.
    FDocumentInterrompu.reset();
    // Checked before the run: a destination that cannot serve is reported without laying out the
    // whole document first.
    VerifierDestination(destination, RappelCourriel);
    FNbPages = 0;
    std::unique_ptr<TxDocumentRendu> document;
    try {
        document = Executer();
    } catch (const std::exception& e) {
        // The journal gets the message, and the exception still reaches the caller.
        if (FJournal)
            FJournal->append(QStringLiteral("Erreur : ") + MessageErreur(&e));
        throw;
    }
    const QString& libelle = FModele->Libelle;
    const int32_t n = document->NbPages();
    const auto noter = [this](const QString& ligne) {
        if (FJournal)
            FJournal->append(ligne);
    };
    const QString pages = Denombrer(n, QStringLiteral("%d page"), QStringLiteral("%d pages"));
    const QString envoyees = Denombrer(n, QStringLiteral("%d page envoyée"), QStringLiteral("%d pages envoyées"));
    // A preview ends here with the document in hand; Livrer is not called for it.
    if (destination.Sortie == rdApercu) {
        if (document->Tronque)
            noter(QStringLiteral("%1 : %2 pour l'aperçu, mise en page tronquée à %3").arg(libelle, pages).arg(LimitePages));
        else
            noter(QStringLiteral("%1 : %2 pour l'aperçu").arg(libelle, pages));
        return document;
    }
    // With no page there is nothing to deliver: no file, print job or mail is started, and the
    // empty document is returned without an error.
    if (n == 0) {
        noter(QStringLiteral("%1 : aucune page, %2").arg(libelle, RienProduit(destination.Sortie)));
        return document;
    }
    // Livrer comes before the journal line, so a delivery that raises an exception is not noted as
    // done.
    const TxLivraison l = Livrer(*document, destination, libelle, DossierImages, RappelCourriel);
    switch (destination.Sortie) {
    case rdPdf:
        noter(QStringLiteral("%1 : %2, PDF écrit dans %3").arg(libelle, pages, destination.Fichier));
        break;
    case rdImprimante:
        // A number of copies of zero or less is written as one copy.
        noter(QStringLiteral("%1 : %2 à l'imprimante %3, %4")
                  .arg(libelle, envoyees, LibelleImprimante(destination.Imprimante),
                       Denombrer(destination.Exemplaires > 0 ? destination.Exemplaires : 1, QStringLiteral("%d exemplaire"),
                              QStringLiteral("%d exemplaires")).Texte()));
        break;
    case rdCourriel:
        // Giving up the mail is not a failure: it is noted, and the document is returned as after
        // a sending.
        if (l.Envoye)
            noter(QStringLiteral("%1 : %2 par e-mail (%3)").arg(libelle, envoyees, l.FichierPdf));
        else
            noter(QStringLiteral("%1 : envoi par e-mail abandonné par l'utilisateur").arg(libelle));
        break;
    case rdApercu:
        break;
    }
    return document;
}

// ---------------------------------------------------------------- free operations

void PreparerModele(TxModele* modele)
{
    if (!modele)
        throw ExReport(QStringLiteral("Aucun modèle à préparer"));
    // One parser for the script and every formula of the template.
    TxAnalyseur analyseur;
    // Reset before parsing, so that a script which fails to parse leaves the template unprepared
    // instead of keeping the earlier result.
    modele->ScriptAnalyse.reset();
    modele->ScriptAnalyse = analyseur.Analyser(modele->Script, false);
    for (const auto& b : modele->Blocs)
        for (const auto& z : b->Zones) {
            if (z->Sorte != szFormule)
                continue;
            // The old tree goes first, so a formula that no longer parses does not keep the result
            // of its earlier text.
            z->FormuleAnalysee.reset();
            try {
                z->FormuleAnalysee = analyseur.Analyser(z->Formule, true);
            } catch (const ExReport& e) {
                // Not half prepared: the next run parses again and says the same.
                modele->ScriptAnalyse.reset();
                // The parser knows only the formula's text, so the block's name and the formula's
                // first line are added here to let the user find it.
                throw ExReport(QStringLiteral("Bloc %1, formule « %2 » : %3")
                                   .arg(b->Nom, PremiereLigne(z->Formule), e.Message()));
            } catch (...) {
                modele->ScriptAnalyse.reset();
                throw;
            }
        }
}

std::unique_ptr<TxModele> ChargerModele(const QString& fichier)
{
    // The bytes checked are the bytes that print.
    const QByteArray octets = LireOctetsModele(fichier);
    // Refused before parsing: the script of a file changed outside the program is not even
    // analysed.
    ExigerModeleUtilisable(fichier, &octets);
    std::unique_ptr<TxModele> m = LireModeleOctets(octets, fichier);
    PreparerModele(m.get());
    return m;
}

// The TxImpression lives only for this call, so the partial pages of a failed run are lost with
// it. A caller that wants to show them has to hold the object itself.
std::unique_ptr<TxDocumentRendu> RendreModele(TxModele* modele, const TxContexteEdition& contexte,
                                              const TxDestination& destination)
{
    const std::unique_ptr<TxImpression> impression = TxImpression::Depuis(modele, contexte);
    return impression->Imprimer(destination);
}

std::unique_ptr<TxDocumentRendu> RendreDocument(const TxContexteEdition& contexte, const TxDestination& destination)
{
    if (contexte.FichierModele.trimmed().isEmpty())
        throw ExReport(QStringLiteral("Aucun fichier de modèle dans le contexte (FichierModele)"));
    // The template belongs to this call and is released at its end, whereas RendreModele leaves
    // the one it receives to its caller.
    const std::unique_ptr<TxModele> modele = ChargerModele(contexte.FichierModele);
    return RendreModele(modele.get(), contexte, destination);
}

QString DossierImagesContexte(const TxContexteEdition& contexte)
{
    const QString dossier = contexte.DossierModeles.trimmed();
    if (!dossier.isEmpty())
        return dossier;
    const QString fichier = contexte.FichierModele.trimmed();
    if (fichier.isEmpty())
        return {};
    const qsizetype i = fichier.lastIndexOf(u'/');
    // The slash is kept: modeles/FACTURE/1 Facture.modele gives modeles/FACTURE/. A name without a
    // slash gives an empty folder.
    return i < 0 ? QString() : fichier.left(i + 1);
}

QString MentionExemple(const TxContexteEdition& contexte, const QString& typeEdition)
{
    if (!contexte.RappelExemple)
        return {};
    const QString t = typeEdition.trimmed();
    // The type written in the template comes first; that of the context serves only when the
    // template has none.
    return contexte.RappelExemple(t.isEmpty() ? contexte.TypeEdition.trimmed() : t);
}

// Makes a document independent of the layout that produced the source, which is left unchanged.
// The mark for the number of pages is replaced here, so a copy taken before the last page would
// carry too low a total for good.
std::unique_ptr<TxDocumentRendu> CopierDocument(const TxDocumentRendu* document)
{
    if (!document)
        throw ExReport(QStringLiteral("Aucun document à copier"));
    auto copie = std::make_unique<TxDocumentRendu>();
    copie->LargeurPage = document->LargeurPage;
    copie->HauteurPage = document->HauteurPage;
    copie->Tronque = document->Tronque;
    copie->Interrompu = document->Interrompu;
    copie->MessageInterruption = document->MessageInterruption;
    copie->LigneInterruption = document->LigneInterruption;
    copie->ReprendreImages(document);
    const QString total = QString::number(document->NbPages());
    copie->Journal().Actif = document->Journal().Actif;
    copie->Journal().LigneCourante = document->Journal().LigneCourante;
    // The journal receives the same total as the pages, so that its texts and theirs give the same
    // number.
    copie->Journal().Reprendre(&document->Journal(), total);
    copie->Pages.reserve(document->Pages.size());
    for (const auto& p : document->Pages) {
        auto page = std::make_unique<TxPageRendue>(p->Numero);
        page->Primitives = p->Primitives;
        // In a document of 12 pages, each text primitive that holds the mark gets 12 in its place,
        // on the first page as on the last.
        for (TxPrimitive& prim : page->Primitives)
            if (prim.Sorte == spTexte && prim.Texte.contains(MarqueNbPages))
                prim.Texte.replace(MarqueNbPages, total);
        copie->Pages.push_back(std::move(page));
    }
    return copie;
}

} // namespace zov::report
