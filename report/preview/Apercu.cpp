/*
 * Turns the outcome of a template run into text and carries out the run for a preview.
 * RendreApercu hands the caller a full document or, on an error, the pages made so far, which
 * MessageInterruption can then describe from the document's own message and page count. Journal
 * lines are a separate path: LigneEvenement finds a 1-based line number and TexteEvenement appends
 * that line of the script.
 */
#include "report/preview/Apercu.h"

#include "core/Format.h"
#include "core/Langue.h"

namespace zov::report {

QString MessageInterruption(const TxDocumentRendu* document)
{
    QString r = Traduire(QStringLiteral("Le script s'est arrêté sur une erreur : "));
    if (!document)
        return r;
    QString message = document->MessageInterruption.trimmed();
    if (message.isEmpty())
        message = Traduire(QStringLiteral("erreur inconnue"));
    r += message;
    if (!r.endsWith(u'.'))
        r += u'.';
    const int32_t n = document->NbPages();
    if (n > 0)
        r += u' '
             + Denombrer(n,
                         QStringLiteral("La page montrée est celle faite avant l'erreur : il lui manque le bas de page, les "
                                        "fins de paire et leurs totaux."),
                         QStringLiteral("Les %d pages montrées sont celles faites avant l'erreur : il leur manque le bas de "
                                        "page, les fins de paire et leurs totaux."));
    else
        r += u' ' + Traduire(QStringLiteral("Aucune page n'a été faite avant l'erreur."));
    return r;
}

int32_t LigneEvenement(const TxEvenement& evenement)
{
    if (evenement.Ligne > 0)
        return evenement.Ligne;
    return evenement.LigneAttente > 0 ? evenement.LigneAttente : 0;
}

QStringList LignesScript(const QString& script)
{
    // lines as the tokenizer counts them: CR LF, LF or a lone CR
    QString s = script;
    // CR LF must go first: replacing the lone CR before it would turn "a\r\nb" into three lines
    // and shift the line numbers after it.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s.split(u'\n');
}

QString TexteEvenement(const TxEvenement& evenement, const QStringList& lignes)
{
    QString r = DescriptionEvenement(evenement);
    const int32_t ligne = LigneEvenement(evenement);
    if (ligne <= 0 || ligne > lignes.size())
        return r;
    const QString texte = lignes[ligne - 1].simplified();
    if (!texte.isEmpty())
        r += QStringLiteral(" \u2014 ") + texte;
    return r;
}

QString TexteEvenement(const TxEvenement& evenement, const QString& script)
{
    if (script.isEmpty() || LigneEvenement(evenement) <= 0)
        return DescriptionEvenement(evenement);
    return TexteEvenement(evenement, LignesScript(script));
}

void RendreApercu(TxModele* modele, const TxContexteEdition& contexte, int32_t limitePages,
                  std::unique_ptr<TxDocumentRendu>& document)
{
    // Emptied before the check, so a null modele leaves no pages of an earlier run behind.
    document.reset();
    if (!modele)
        throw ExReport(QStringLiteral("Aperçu : aucun modèle"));
    const std::unique_ptr<TxImpression> impression = TxImpression::Depuis(modele, contexte);
    if (limitePages > 0)
        impression->LimitePages = limitePages;
    try {
        document = impression->Imprimer(rdApercu);
    } catch (...) {
        // The pages are taken from impression before the rethrow, because impression is destroyed
        // as the exception leaves this function.
        document = impression->PrendreDocumentInterrompu();
        throw;
    }
}

} // namespace zov::report
