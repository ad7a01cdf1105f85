/*
 * Keeps a rendered document's journal and image store, and words journal events for display.
 * Adding, replacing or dropping an event leaves Numero equal to its index plus one. Images are
 * named by keys such as "image1", and each key lookup goes through IndiceImage, so one place
 * decides which keys are valid. EvenementSous searches the journal for the pose under a point and
 * EvenementAuPoint copies it out; DescriptionEvenement makes its sentence from LibelleCause and
 * Mesure.
 */
#include "report/language/DocumentRendu.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace zov::report {

// ---------------------------------------------------------------- journal

int32_t TxJournalExecution::Ajouter(const TxEvenement& e)
{
    FEvenements.append(e);
    // The caller's Numero is overwritten: the third event appended gets 3, while the returned
    // index is 2.
    FEvenements.last().Numero = int32_t(FEvenements.size());
    return int32_t(FEvenements.size()) - 1;
}

void TxJournalExecution::Modifier(int32_t indice, const TxEvenement& e)
{
    // The bounds check in Evenements throws before anything is changed. The number is read first
    // because the assignment below overwrites it with the one in e.
    const int32_t numero = Evenements(indice).Numero;
    FEvenements[indice] = e;
    FEvenements[indice].Numero = numero;
}

TxEvenement TxJournalExecution::Evenements(int32_t indice) const
{
    if (indice < 0 || indice >= FEvenements.size())
        throw std::out_of_range("TxJournalExecution: indice hors limites");
    return FEvenements[indice];
}

void TxJournalExecution::RetirerPagesAuDela(int32_t nbPages)
{
    // Removal shifts the later events down, so an index obtained from Ajouter before this call may
    // then designate another event.
    FEvenements.removeIf([&](const TxEvenement& e) { return e.Sorte != seMessage && e.Page > nbPages; });
    for (qsizetype i = 0; i < FEvenements.size(); ++i)
        FEvenements[i].Numero = int32_t(i + 1);
}

void TxJournalExecution::Reprendre(const TxJournalExecution* de, const QString& total)
{
    if (!de || de == this)
        return;
    // The source journal keeps its markers: the loop below detaches this list before writing to
    // it. With an empty total the markers stay here too.
    FEvenements = de->FEvenements;
    if (total.isEmpty())
        return;
    // Events of one moment share one array of globals: replace it once and
    // let them keep sharing the result.
    const TxGlobaleNotee* precedent = nullptr;
    QVector<TxGlobaleNotee> remplace;
    for (TxEvenement& e : FEvenements) {
        e.Texte.replace(MarqueNbPages, total);
        if (e.Globales.isEmpty())
            continue;
        // Only the last array met is remembered, so sharing survives between consecutive events.
        // Comparing addresses is reliable because the source journal still holds the original
        // arrays, so none is freed and its address reused during the loop.
        if (e.Globales.constData() == precedent) {
            e.Globales = remplace;
            continue;
        }
        precedent = e.Globales.constData();
        // The test reads through as_const because a plain index would detach the array even when
        // no value holds the marker.
        for (qsizetype i = 0; i < e.Globales.size(); ++i)
            if (std::as_const(e.Globales)[i].Valeur.contains(MarqueNbPages))
                e.Globales[i].Valeur.replace(MarqueNbPages, total); // detaches: a private copy
        remplace = e.Globales;
    }
}

// ---------------------------------------------------------------- images

QString TxDocumentRendu::AjouterImage(const QByteArray& octets)
{
    // Unrecognised bytes are refused before the search, so they never take a number.
    if (SorteImage(octets).isEmpty())
        return {};
    // Compares whole contents: if these bytes are already second in the store, the answer is
    // "image2" and nothing is appended.
    qsizetype n = FImages.indexOf(octets);
    if (n < 0) {
        FImages.append(octets);
        n = FImages.size() - 1;
    }
    return QStringLiteral("image%1").arg(n + 1);
}

int32_t TxDocumentRendu::IndiceImage(const QString& cle) const
{
    if (!cle.startsWith(QLatin1String("image")))
        return -1;
    bool ok = false;
    const int n = cle.mid(5).toInt(&ok, 10);
    // With two images stored, "image2" passes and gives index 1, while "image0" and "image3" are
    // refused. A number too large for an int clears ok.
    if (!ok || n < 1 || n > FImages.size())
        return -1;
    // The number must be written plainly: "image01" or "image 1" is no key.
    if (cle != QStringLiteral("image%1").arg(n))
        return -1;
    return n - 1;
}

QByteArray TxDocumentRendu::Image(const QString& cle) const
{
    const int32_t i = IndiceImage(cle);
    return i < 0 ? QByteArray() : FImages[i];
}

bool TxDocumentRendu::MemeImage(const QString& cle, const QByteArray& octets) const
{
    const int32_t i = IndiceImage(cle);
    // Empty bytes match nothing, even under a valid key.
    return i >= 0 && !octets.isEmpty() && FImages[i] == octets;
}

bool TxDocumentRendu::ContientImage(const QString& cle) const { return IndiceImage(cle) >= 0; }

void TxDocumentRendu::ReprendreImages(const TxDocumentRendu* de)
{
    // Replaces the whole store, so keys this document gave out earlier may then name other images
    // or none.
    if (de && de != this)
        FImages = de->FImages;
}

// ---------------------------------------------------------------- reading the journal

int32_t EvenementSous(const TxDocumentRendu* document, int32_t page, double x, double y)
{
    if (!document)
        return -1;
    constexpr double Jeu = 0.001;
    const QVector<TxEvenement> journal = document->Journal().EnTableau(); // shared, not copied
    // Walks backwards so that the first hit is the latest pose.
    for (int32_t i = int32_t(journal.size()) - 1; i >= 0; --i) {
        const TxEvenement& e = journal[i];
        // Both vertical limits are shifted up by Jeu, so stacked blocks do not overlap: one at Y
        // 10 with height 5 stops just before 14.999, where the block at Y 15 starts, and y = 15
        // falls in the latter. Horizontally the slack widens both sides. Blocks no higher than Jeu
        // cannot be hit.
        if (e.Sorte == sePose && e.Page == page && e.Hauteur > Jeu && x >= e.X - Jeu && x <= e.X + e.Largeur + Jeu
            && y >= e.Y - Jeu && y < e.Y + e.Hauteur - Jeu)
            return i;
    }
    return -1;
}

bool EvenementAuPoint(const TxDocumentRendu* document, int32_t page, double x, double y, TxEvenement& evenement)
{
    const int32_t i = EvenementSous(document, page, x, y);
    if (i < 0) {
        // Clears the caller's event so that no earlier result remains when nothing is found.
        evenement = TxEvenement();
        return false;
    }
    evenement = document->Journal().Evenements(i);
    return true;
}

QString LibelleCause(TxCauseEvenement cause)
{
    switch (cause) {
    case cePoseImprimer: return QStringLiteral("Imprimer");
    case cePoseGroupe: return QStringLiteral("Imprimer, en groupe");
    case cePoseDebutPaire: return QStringLiteral("début de paire (A)");
    case cePoseFinRupture: return QStringLiteral("fin de paire (B) posée à la rupture");
    case cePoseFinHorsCorps: return QStringLiteral("fin de paire (B) posée avant un bloc hors du corps");
    case cePoseFinExplicite: return QStringLiteral("fin de paire (B) imprimée par le script");
    case cePoseFinEjection: return QStringLiteral("fin de paire (B) posée au saut de page");
    case cePoseFinEjectePage: return QStringLiteral("fin de paire (B) posée par EjectePage");
    case cePoseFinLignes: return QStringLiteral("fin de paire (B) posée par _FinLignes");
    case cePoseFinScript: return QStringLiteral("fin de paire (B) posée à la fin du script");
    case cePoseHautPage: return QStringLiteral("haut de page (PageDef)");
    case cePoseBasPage: return QStringLiteral("bas de page (PageDef)");
    case cePoseRepose: return QStringLiteral("début de paire (A) reposé en haut de la page");
    case ceSautPagePleine: return QStringLiteral("saut de page : page pleine");
    case ceSautAvant: return QStringLiteral("saut de page avant");
    case ceSautApres: return QStringLiteral("saut de page après");
    case ceSautEjectePage: return QStringLiteral("saut de page : EjectePage");
    case ceFinScript: return QStringLiteral("fin du script");
    case ceVoir: return QStringLiteral("Voir");
    case ceAvertissement: return QStringLiteral("avertissement");
    case ceJournal: return QStringLiteral("journal");
    case ceErreur: return QStringLiteral("erreur");
    }
    // Reached only by a value outside the enumerators; the switch has no default, which lets a
    // compiler warn about a cause left without a label.
    return {};
}

namespace {

// At most two decimals, a decimal comma: 12.5 "12,5", 30 "30".
QString Mesure(double v)
{
    // The two fixed decimals guarantee a point, which stops the zero trimming below: "30.00"
    // becomes "30." and then "30", never "3".
    QString t = QString::number(std::round(v * 100) / 100, 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    // A small negative such as -0.001 rounds to negative zero, whose sign would otherwise show.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

} // namespace

QString DescriptionEvenement(const TxEvenement& e)
{
    QString r = e.Ligne > 0 ? QStringLiteral("Ligne %1 : ").arg(e.Ligne) : QString();
    switch (e.Sorte) {
    case sePose:
        // One arg call with all the texts replaces the markers in a single pass, so a block name
        // containing "%2" is left as written; chained calls would substitute inside it.
        r += QStringLiteral("%1, %2, page %3, y = %4 mm, hauteur %5 mm")
                 .arg(e.Bloc, LibelleCause(e.Cause), QString::number(e.Page), Mesure(e.Y), Mesure(e.Hauteur));
        if (e.Occurrences > 1)
            r += QStringLiteral(", occurrence %1/%2").arg(e.Occurrence).arg(e.Occurrences);
        if (e.LigneAttente > 0)
            r += QStringLiteral(", demandé ligne %1").arg(e.LigneAttente);
        break;
    case seFinDePage:
        r += QStringLiteral("page %1 fermée, %2").arg(QString::number(e.Page), LibelleCause(e.Cause));
        if (!e.Bloc.isEmpty())
            r += QStringLiteral(" (") + e.Bloc + u')';
        break;
    case seMessage:
        // The message is concatenated, not passed through arg, so percent signs in it stay intact.
        r += LibelleCause(e.Cause) + QStringLiteral(" : ") + e.Texte;
        break;
    }
    return r;
}

} // namespace zov::report
