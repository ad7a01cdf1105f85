// What a run tells: notes and warnings to the rendered document's run journal
// and to the caller's text journal, the snapshot of the globals each event
// carries, the descriptions of list openings, and the stop by the user.
#include "report/language/Execution.h"

namespace zov::report {

// Skips empty lines and returns the first one holding characters, passed through Rogner:
// "\r\nTotal\nFin" gives "Total". A line of spaces counts as holding characters and ends the
// search; a text made of line breaks alone gives an empty string.
QString PremiereLigne(const QString& texte)
{
    qsizetype debut = 0;
    while (debut < texte.size()) {
        qsizetype fin = debut;
        while (fin < texte.size() && texte[fin] != u'\r' && texte[fin] != u'\n')
            ++fin;
        if (fin > debut)
            return Rogner(texte.mid(debut, fin - debut));
        debut = fin + 1;
    }
    return {};
}

// Does nothing without an active document journal. A negative ligne stands for the journal's
// current line; 0 is kept as 0, which is what Avertir passes for a warning outside a formula that
// names no line.
void TxExecution::AjouterEvenement(TxCauseEvenement cause, const QString& texte, int32_t ligne)
{
    if (!FJournalDoc || !FJournalDoc->Actif)
        return;
    TxEvenement e;
    e.Sorte = seMessage;
    e.Cause = cause;
    e.Page = FPage ? FPage->Page() : 0;
    e.Ligne = ligne < 0 ? FJournalDoc->LigneCourante : ligne;
    e.Texte = texte;
    FJournalDoc->Ajouter(e);
}

void TxExecution::Journaliser(const QString& texte, TxCauseEvenement cause)
{
    AjouterEvenement(cause, texte, -1);
    if (FJournal)
        FJournal->append(texte);
}

// Inside a formula the line number read goes into the message and the event takes the journal's
// current line; outside, it becomes the line of the event. The text journal gets m whole, line
// prefix included.
void TxExecution::Avertir(const QString& m)
{
    // "ligne N : rest", N above 0, puts the warning on that line.
    int32_t n = 0;
    QString reste = m;
    if (m.startsWith(QLatin1String("ligne "), Qt::CaseInsensitive)) {
        qsizetype i = 6;
        while (i < m.size() && m[i] >= u'0' && m[i] <= u'9')
            ++i;
        bool ok = false;
        // "ligne 12 : vide" gives i = 8, lu = 12 and reste from index 11, "vide". Without digits,
        // with a number too large for an int, or without " : " after it, n stays 0 and the message
        // is kept entire.
        const int32_t lu = i > 6 ? m.mid(6, i - 6).toInt(&ok) : 0;
        if (ok && lu > 0 && QStringView(m).mid(i).startsWith(QLatin1String(" : "))) {
            n = lu;
            reste = m.mid(i + 3);
        }
    }
    if (FDansFormule) {
        const QString libelle = FFormuleCourante.isEmpty()
                                    ? QStringLiteral("formule")
                                    : QStringLiteral("formule « %1 »").arg(Abreger(PremiereLigne(FFormuleCourante)));
        const QString texte = n == 0 ? libelle + QStringLiteral(" : ") + reste
                                     : QStringLiteral("%1, ligne %2 : %3").arg(libelle).arg(n).arg(reste);
        AjouterEvenement(ceAvertissement, texte, -1);
    } else {
        AjouterEvenement(ceAvertissement, reste, n);
    }
    if (FJournal)
        FJournal->append(QStringLiteral("Avertissement : ") + m);
}

void TxExecution::JournaliserRequete(const QString& prefixe, const PxListe& liste)
{
    IxListeRequete* r = liste ? liste->EnListeRequete() : nullptr;
    if (!r)
        return;
    const QString sql = Rogner(r->Requete());
    if (!sql.isEmpty())
        Journaliser(prefixe + QStringLiteral(" : ") + sql, ceJournal);
}

QString TxExecution::DecrireOrigine(const QString& nom, const TxOrigineListe& o)
{
    QString r = nom;
    const QString tri = o.Index.isEmpty() ? QString() : QStringLiteral(" classée par \"%1\"").arg(o.Index);
    switch (o.Sorte) {
    case slTable:
        r += QStringLiteral(" = Liste \"%1\"").arg(o.Texte) + tri;
        break;
    case slRequete:
        r += o.Valeurs.isEmpty() ? QStringLiteral(" = Liste requête") : QStringLiteral(" = ListeParam");
        break;
    case slCourante:
        r += QStringLiteral(" = Liste courante") + tri;
        break;
    case slLiee:
        // The two-argument arg() replaces both marks in one pass, so a "%2" inside o.Texte is not
        // taken for the place of o.De.
        r += QStringLiteral(" = Liste \"%1\" de %2").arg(o.Texte, o.De);
        break;
    }
    if (!o.Base.isEmpty())
        r += QStringLiteral(" dans ") + o.Base;
    return r;
}

void TxExecution::PreparerJournal()
{
    FJournalDoc = nullptr;
    FNomsGlobales.clear();
    FClesGlobales.clear();
    FDernierReleve.clear();
    if (FPage) {
        if (TxDocumentRendu* d = FPage->Document()) {
            FJournalDoc = &d->Journal();
            FJournalDoc->LigneCourante = 0;
            // Drops the closure a previous run may have left, since the return below can leave
            // this run without one.
            FJournalDoc->ReleveGlobales = nullptr;
        }
    }
    if (FSansGlobalesAuJournal || !FModele || !FModele->ScriptAnalyse)
        return;
    const TxScript& s = *FModele->ScriptAnalyse;
    QSet<TxCle> pris;
    for (const QStringList* noms : {&s.Globales, &s.Demandes}) {
        for (const QString& nom : *noms) {
            const TxCle k = CleDeNom(nom);
            // A name declared in both lists is kept once, at its first place and spelling. Global
            // arrays are left out. FNomsGlobales and FClesGlobales grow together, so one index
            // serves both.
            if (k.Texte().isEmpty() || pris.contains(k) || FTableauxGlobaux.contains(k))
                continue;
            pris.insert(k);
            FNomsGlobales << Rogner(nom);
            FClesGlobales << k;
        }
    }
    // The closure captures this: it may be called only while this execution exists.
    if (FJournalDoc && !FNomsGlobales.isEmpty())
        FJournalDoc->ReleveGlobales = [this] { return ReleverGlobales(); };
}

QVector<TxGlobaleNotee> TxExecution::ReleverGlobales()
{
    QVector<TxGlobaleNotee> r;
    r.reserve(FNomsGlobales.size());
    for (qsizetype i = 0; i < FNomsGlobales.size(); ++i) {
        const TxCle& k = FClesGlobales[i];
        TxGlobaleNotee g{FNomsGlobales[i], QString()};
        // A plain value is looked up before a list, so a key present in both maps shows the value.
        // A name found in neither keeps an empty Valeur.
        const auto v = FGlobales.constFind(k);
        if (v != FGlobales.cend()) {
            g.Valeur = Abreger(v->EnTexte());
        } else if (const PxListe l = FListes.value(k)) {
            g.Valeur = Abreger(QStringLiteral("(liste ") + l->Table() + u')');
        }
        r.append(g);
    }
    // Comparing values is enough: the names stay fixed until PreparerJournal, which also empties
    // FDernierReleve. When nothing changed the previous array is returned, so successive events
    // share its storage.
    bool meme = r.size() == FDernierReleve.size();
    for (qsizetype i = 0; meme && i < r.size(); ++i)
        meme = r.at(i).Valeur == FDernierReleve.at(i).Valeur; // at(): no detach of the shared array
    if (meme)
        return FDernierReleve;
    FDernierReleve = r;
    return FDernierReleve;
}

// Never returns. The text is journaled before the throw, and FArretVoulu marks the stop as wanted.
void TxExecution::ArreterParUtilisateur(const QString& texte)
{
    Journaliser(texte, ceJournal);
    FArretVoulu = true;
    throw EArretEdition(QStringLiteral("arrêt par l'utilisateur"));
}

// The text is stored before the flag is raised, so that the check finds it. A second request made
// before the check replaces the first one's text.
void TxExecution::DemanderArret(const QString& texte)
{
    {
        std::lock_guard<std::mutex> verrou(FVerrouArret);
        FTexteArret = texte;
    }
    FArretDemande.store(true, std::memory_order_release);
}

void TxExecution::VerifierArretDemande()
{
    if (!FArretDemande.load(std::memory_order_relaxed))
        return;
    // Lowered before the text is read and the exception thrown, so one request stops the run once.
    FArretDemande.store(false, std::memory_order_relaxed);
    QString texte;
    {
        std::lock_guard<std::mutex> verrou(FVerrouArret);
        texte = FTexteArret;
    }
    if (texte.isEmpty()) {
        const int32_t ligne = FLigneInstruction;
        texte = ligne > 0 ? QStringLiteral("Édition arrêtée par l'utilisateur (ligne %1)").arg(ligne)
                          : QStringLiteral("Édition arrêtée par l'utilisateur");
    }
    ArreterParUtilisateur(texte);
}

} // namespace zov::report
