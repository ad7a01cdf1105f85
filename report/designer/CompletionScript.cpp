/*
 * Turns the script text and a caret or mouse position into completion proposals or a hover bubble.
 * For completion, the text around the caret is first classified into a context with a word and a
 * range to replace; that context then decides which sources are searched: language vocabulary,
 * dictionary roots and their leaves, lists declared in the script, or the model's blocks. Names
 * standing before a dot are resolved the same way for completion and for bubbles, through the list
 * declarations read from the text and then the dictionary. Positions are 1-based at the entry
 * points and converted to 0-based indexes inside. The entry points that read a script catch
 * exceptions and answer with an empty or partial result, so a half-typed script does not disturb
 * the editor.
 */
#include "report/designer/CompletionScript.h"

#include "core/Format.h"
#include "report/designer/ColorationScript.h"
#include "report/language/Lexique.h"
#include "report/language/Valeur.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zov::report {

namespace {

bool DansMot(QChar c) { return c.isLetter() || c.isDigit() || c == u'_'; }

// The word begins with the typed text, accents and case ignored.
bool Commence(const QString& mot, const QString& tape) { return SansAccents(mot).startsWith(SansAccents(tape)); }

// Each bracket is dropped on its own, so the half-open "[Nom" gives "Nom" as well. NomDuJeton
// differs: it strips only a complete pair.
QString SansCrochets(const QString& t)
{
    QString r = t;
    if (r.startsWith(u'['))
        r.remove(0, 1);
    if (r.endsWith(u']'))
        r.chop(1);
    return r;
}

// Builds the proposals in three passes: words, types, functions. Type names are skipped in the
// first and third passes, so "DATE" among the words and "Date" among the functions give a single
// entry "Date", whose detail text mentions the other uses. A name added to Types therefore loses
// its own entry as a word or a function.
QVector<TxProposition> Vocabulaire()
{
    QVector<TxProposition> r;
    const auto ajouter = [&](const QString& mot, const QString& detail, TxSorteProposition sorte) {
        r.append(TxProposition{mot, mot, detail, sorte});
    };
    static const char* const Types[] = {"Nombre", "Texte", "Table", "RefChamp", "Date"};
    const auto estType = [](const QString& mot) {
        return std::any_of(std::begin(Types), std::end(Types),
                           [&](const char* t) { return mot.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; });
    };
    static const char* const Mots[] = {
        "Si", "Alors", "Sinon", "FinSi", "Pour Chaque", "Entre", "Faire", "Boucler", "Selon", "Fin Selon", "Global", "Var",
        "PageDef", "Form", "FinForm", "Demander", "Liste", "ListeParam", "classée par", "courante", "dans", "Imprimer",
        "Affiche", "Lit", "LitSupEgal", "LitPremier", "LitDernier", "LitSuivant", "LitPrécédent", "Changement",
        "EjectePage", "ModifBloc", "Voir", "Execute", "Arrêter", "SelectImprimante", "NoCopyRight", "et", "ou", "non",
        "Rem", "TEXTE", "MULTI", "DATE", "PLUSIEURS", "Page"};
    QStringList mots;
    for (const char* m : Mots)
        mots << QString::fromUtf8(m);
    for (const QString& m : mots) {
        if (estType(m))
            continue;
        QString detail = QStringLiteral("mot du langage");
        if (m == u"Page")
            detail = QStringLiteral("numéro de la page");
        else if (m == u"dans")
            detail = QStringLiteral("la base de la liste ou de l'Execute (un chemin), en fin d'instruction");
        ajouter(m, detail, spMot);
    }
    const QHash<QString, QString> detailsTypes = {
        {QStringLiteral("Nombre"), QStringLiteral("type, ou fonction : le nombre de lignes d'une liste, Nombre(Client)")},
        {QStringLiteral("Date"), QStringLiteral("type, ou sorte d'une demande, ou fonction : la date sans l'heure, "
                                                "Date(\"05/10/2026 14:30\") = 05/10/2026 ; vide si ce n'est pas une date")}};
    for (const char* t : Types) {
        const QString type = QString::fromUtf8(t);
        QString detail = detailsTypes.value(type);
        // Without a detail of its own, a type that is also in the word list is described as a kind
        // of request too: Texte matches "TEXTE" there, while Table and RefChamp match nothing and
        // stay plain types.
        if (detail.isEmpty())
            detail = std::any_of(mots.cbegin(), mots.cend(), [&](const QString& m) { return m.compare(type, Qt::CaseInsensitive) == 0; })
                ? QStringLiteral("type, ou sorte d'une demande")
                : QStringLiteral("type");
        ajouter(type, detail, spMot);
    }
    static const char* const Fonctions[] = {
        "Arrondi", "Lettres", "Gauche", "Droite", "Milieu", "Majus", "Minus", "Car", "Lng", "Val", "Format",
        "DateAdd", "DateDiff", "Sin", "Cos", "Tan", "Rac", "Comme", "Fin", "Debut", "Aujourdhui", "Maintenant",
        "Heure", "Asc", "Abs", "Parmi", "Nombre", "Chaine", "Requete", "Date", "Jour", "Mois", "Annee"};
    const QHash<QString, QString> detailsFonctions = {
        {QStringLiteral("Val"), QStringLiteral("fonction : les chiffres d'un texte en nombre, Val(\"12,50 €\") = 12,5")},
        {QStringLiteral("Chaine"), QStringLiteral("fonction : un nombre en texte, sans mise en forme, Chaine(12,5) = \"12,5\"")},
        {QStringLiteral("Requete"), QStringLiteral("fonction : la requête qu'une liste a envoyée à la base, Voir Requete(Client) ; "
                                                   "\"\" si la source ne la dit pas")},
        {QStringLiteral("Jour"), QStringLiteral("fonction : le jour d'une date (1 à 31), Jour(\"05/10/2026\") = 5 ; 0 si ce n'est pas une date")},
        {QStringLiteral("Mois"), QStringLiteral("fonction : le mois d'une date (1 à 12), Mois(\"05/10/2026\") = 10 ; 0 si ce n'est pas une date")},
        {QStringLiteral("Annee"), QStringLiteral("fonction : l'année d'une date, Annee(\"05/10/2026\") = 2026 ; 0 si ce n'est pas une date")},
        {QStringLiteral("Heure"), QStringLiteral("fonction : l'heure de maintenant, Heure = \"14:30:00\" ; Heure(d) : l'heure de la "
                                                 "date d, \"\" si ce n'est pas une date")}};
    for (const char* f : Fonctions) {
        const QString fonction = QString::fromUtf8(f);
        if (!estType(fonction))
            ajouter(fonction, detailsFonctions.value(fonction, QStringLiteral("fonction")), spFonction);
    }
    for (const char* f : {"_EspaceSuffisant", "_EspacePiedInsuffisant", "_FinLignes"})
        ajouter(QString::fromUtf8(f), QStringLiteral("fonction de mise en page"), spFonction);
    return r;
}

// The table a declaration's string names: itself when an identifier, else
// the main table of the SELECT it is.
QString TableDe(const QString& s)
{
    const QString t = s.trimmed();
    return xEstIdentifiant(t) ? t : TablePrincipaleRequete(t);
}

// The category is not required to be cjIdentifiant: a field or list may bear a name that the
// colouring takes for a keyword or a type. The length test refuses a lone "[".
bool EstNomJeton(const TxJetonColore& j)
{
    return j.Categorie != cjChaine && j.Categorie != cjNombre
        && (xEstIdentifiant(j.Texte) || (j.Texte.size() > 1 && j.Texte.startsWith(u'[')));
}

QString NomDuJeton(const TxJetonColore& j)
{
    if (j.Texte.startsWith(u'[') && j.Texte.endsWith(u']'))
        return j.Texte.mid(1, j.Texte.size() - 2);
    return j.Texte;
}

// Both names are shown only when they differ, as in "Clients (CLI)"; otherwise whichever one is
// filled, and a fixed text when both are empty.
QString LibelleDeTable(const TxRacine& r)
{
    if (!r.Libelle.isEmpty() && !r.Table.isEmpty() && r.Libelle != r.Table)
        return r.Libelle + QStringLiteral(" (") + r.Table + u')';
    if (!r.Libelle.isEmpty())
        return r.Libelle;
    if (!r.Table.isEmpty())
        return r.Table;
    return QStringLiteral("requête sans nom");
}

TxBulle BulleChamp(const TxRacine& r, const TxFeuille& f, const TxEtendue& e)
{
    TxBulle b;
    b.Trouvee = true;
    b.Etendue = e;
    b.Table = r.Table;
    b.LibelleTable = r.Libelle;
    b.Champ = f.Reference;
    b.NomEnClair = f.NomEnClair;
    b.Sorte = f.Sorte;
    b.Texte = f.NomEnClair + QStringLiteral("\r\nTable : ") + LibelleDeTable(r) + QStringLiteral("\r\nChamp : ") + f.Reference
        + QStringLiteral("\r\nSorte : ") + xNomSorteChamp(f.Sorte);
    return b;
}

TxBulle BulleListe(const TxRacine& r, const QString& nom, const TxEtendue& e)
{
    TxBulle b;
    b.Trouvee = true;
    b.Etendue = e;
    b.Table = r.Table;
    b.LibelleTable = r.Libelle;
    b.Texte = QStringLiteral("Liste ") + nom + QStringLiteral("\r\nTable : ") + LibelleDeTable(r) + QStringLiteral("\r\n")
        + Denombrer(int32_t(r.Feuilles.size()), QStringLiteral("%d champ"), QStringLiteral("%d champs"));
    return b;
}

// Roots whose leaves are read by bare name.
bool LuesSansPrefixe(const TxRacine& r)
{
    // An application root is judged by its first leaf alone, so its leaves must either all have a
    // prefix or all have none. Without leaves it counts as unprefixed.
    return r.Sorte == srInformations
        || (r.Sorte == srApplication && (r.Feuilles.isEmpty() || r.Feuilles.first().Prefixe.isEmpty()));
}

// dans is proposed only where the colouring would read it as the edition word.
bool TestDans(const QString& texte, int32_t debutMot)
{
    // debutMot is 1-based, so d starts at the 0-based index of the word and walks back to the
    // start of its line.
    qsizetype d = debutMot - 1;
    while (d > 0 && texte[d - 1] != u'\r' && texte[d - 1] != u'\n')
        --d;
    // The typed word is replaced by a complete " dans" and whatever follows it is left out, so the
    // answer depends only on what precedes the word. Inside a comment or an open string the last
    // token would not be an edition word, and the proposal is refused.
    const TxJetonsColores j = xJetonsColores(texte.mid(d, debutMot - 1 - d) + QStringLiteral(" dans"));
    return !j.isEmpty() && j.last().Texte == u"dans" && j.last().Categorie == cjEdition;
}

} // namespace

QVector<TxProposition> xPropositionsDuLangage()
{
    // Built at the first call and kept for the life of the program; later calls return a cheap,
    // implicitly shared copy.
    static const QVector<TxProposition> r = Vocabulaire();
    return r;
}

QString xNomSorteChamp(TxSorteChamp sorte)
{
    switch (sorte) {
    case scTexte: return QStringLiteral("texte");
    case scNombre: return QStringLiteral("nombre");
    case scDate: return QStringLiteral("date");
    case scBooleen: return QStringLiteral("booléen");
    case scImage: return QStringLiteral("image");
    default: return QStringLiteral("inconnue");
    }
}

// Scans from the start of the caret's line up to the caret, tracking whether it is inside a
// string, a bracketed name or a comment, then cuts out the word that ends at the caret. Text after
// the caret is not looked at. Mot is what proposals are matched against; Debut and Longueur are
// the range an insertion replaces.
TxMotACompleter xMotACompleter(const QString& texte, int32_t curseur)
{
    TxMotACompleter r;
    try {
        // A caret may stand just after the last character, hence the upper bound of size + 1; c
        // then equals the size and must not be used to index the text.
        const qsizetype c = xBorner(curseur, 1, int32_t(texte.size()) + 1) - 1; // 0-based caret
        r.Debut = int32_t(c + 1);
        qsizetype debutLigne = c;
        while (debutLigne > 0 && texte[debutLigne - 1] != u'\r' && texte[debutLigne - 1] != u'\n')
            --debutLigne;
        // debutInstruction holds at the start of the line and after a colon, where Rem opens a
        // comment; elsewhere Rem is read as an ordinary word.
        bool chaine = false, crochet = false, debutInstruction = true;
        qsizetype ouvert = -1;
        for (qsizetype i = debutLigne; i < c; ++i) {
            const QChar x = texte[i];
            if (chaine) {
                chaine = x != u'"';
            } else if (crochet) {
                crochet = x != u']';
            } else if (x == u'"' || x == u'[') {
                (x == u'"' ? chaine : crochet) = true;
                ouvert = i;
                debutInstruction = false;
            } else if (x == u'\'') {
                // An apostrophe outside a string or a bracketed name starts a comment. The context
                // keeps its default value, as at the other early returns.
                return r;
            } else if (DansMot(x)) {
                qsizetype f = i;
                while (f < c && DansMot(texte[f]))
                    ++f;
                // f < c asks for a character after the word: "Rem" with the caret right behind it
                // can still be completed, while "Rem " is already a comment. The whole word is
                // compared, so "Remise" does not match.
                if (debutInstruction && f < c && MemeTexteSansAccents(QStringView(texte).mid(i, f - i), u"rem"))
                    return r;
                // The loop's own increment then lands on f, the first character after the word.
                i = f - 1;
                debutInstruction = false;
            } else if (x == u':') {
                debutInstruction = true;
            } else if (!x.isSpace()) {
                debutInstruction = false;
            }
        }
        // The caret is in an open string: the word before the quote, with or without a
        // parenthesis, decides what is proposed. For C = Liste("Cli with the caret at 15, c is 14
        // and ouvert is 10; the word before is Liste, giving ccTables, Mot "Cli", Debut 12 and
        // Longueur 3.
        if (chaine) {
            QString avant = texte.mid(debutLigne, ouvert - debutLigne);
            while (!avant.isEmpty() && avant.back().isSpace())
                avant.chop(1);
            if (avant.endsWith(u'(')) {
                avant.chop(1);
                while (!avant.isEmpty() && avant.back().isSpace())
                    avant.chop(1);
            }
            qsizetype m = avant.size();
            while (m > 0 && DansMot(avant[m - 1]))
                --m;
            const QString motAvant = avant.mid(m);
            TxContexteCompletion contexte = ccAucun;
            for (QStringView b : {u"Imprimer", u"PageDef", u"ModifBloc"})
                if (MemeTexteSansAccents(motAvant, b))
                    contexte = ccBlocs;
            for (QStringView t : {u"Liste", u"ListeParam"})
                if (MemeTexteSansAccents(motAvant, t))
                    contexte = ccTables;
            if (contexte == ccAucun)
                return r;
            const QString contenu = texte.mid(ouvert + 1, c - ouvert - 1);
            // A space means the string is no longer a single table name but, for instance, a
            // SELECT, so no table is proposed.
            if (contexte == ccTables && contenu.contains(u' '))
                return r;
            // Only the part after the last separator is completed, so several blocks can be named
            // in one string: "Entete, Pi" cuts at 7 and leaves "Pi". Spaces within a name are
            // kept; only leading ones go.
            qsizetype coupe = 0;
            for (QStringView s : {u"...", u",", u"(", u")"}) {
                const qsizetype p = contenu.lastIndexOf(s);
                if (p >= 0)
                    coupe = std::max(coupe, p + s.size());
            }
            QString mot = contenu.mid(coupe);
            while (!mot.isEmpty() && mot.front().isSpace())
                mot.remove(0, 1);
            r.Mot = mot;
            r.Debut = int32_t(c - mot.size() + 1);
            r.Longueur = int32_t(mot.size());
            r.Contexte = contexte;
            return r;
        }
        qsizetype debut = c;
        if (crochet) {
            r.Crochet = true;
            // The range starts on the bracket itself although Mot leaves it out, so an insertion
            // that brings its own "[" replaces the typed one instead of doubling it.
            debut = ouvert;
            r.Mot = texte.mid(ouvert + 1, c - ouvert - 1);
        } else {
            while (debut > debutLigne && DansMot(texte[debut - 1]))
                --debut;
            r.Mot = texte.mid(debut, c - debut);
        }
        r.Debut = int32_t(debut + 1);
        r.Longueur = int32_t(c - debut);
        r.Contexte = ccMots;
        // A dot just before the word asks for the fields of the name in front of it. In Client.No
        // with the caret at 10, debut is 7, the dot is at index 6, Prefixe is "Client", Debut 8
        // and Longueur 2. When no name precedes the dot, the context stays ccMots.
        if (debut >= 1 && texte[debut - 1] == u'.') {
            const qsizetype point = debut - 1;
            QString prefixe;
            if (point >= 1 && texte[point - 1] == u']') {
                const qsizetype o = texte.lastIndexOf(u'[', point - 1);
                if (o >= 0)
                    prefixe = texte.mid(o + 1, point - 1 - o - 1);
            } else {
                qsizetype p = point;
                while (p > 0 && DansMot(texte[p - 1]))
                    --p;
                prefixe = texte.mid(p, point - p);
            }
            if (!prefixe.isEmpty()) {
                r.Prefixe = prefixe;
                r.Contexte = ccChamps;
            }
        }
    } catch (...) {
        return TxMotACompleter{};
    }
    return r;
}

// Reads the declarations from tokens, line by line, without running the full script analysis, so
// it works on a script still being typed. The results keep text order, and a variable declared
// twice appears twice; xTableDeListe relies on that order.
QVector<TxListeDeclaree> xListesDeclarees(const QString& texte)
{
    QVector<TxListeDeclaree> r;
    for (const QString& ligne : xLignes(texte)) {
        // A declaration needs an "=", so other lines are spared the tokenizer.
        if (!ligne.contains(u'='))
            continue;
        QVector<TxJeton> j;
        try {
            j = DecouperEnJetons(ligne);
        } catch (...) {
            // A line the tokenizer rejects, such as one with an unfinished string, is passed over
            // and the other lines still count.
            continue;
        }
        // Both helpers accept an index past the end, where sorte answers jtFin and mot answers
        // false. This lets the tests below look ahead freely; j may be indexed directly only after
        // one of them has confirmed the token.
        const auto sorte = [&](qsizetype k) { return k < j.size() ? j[k].Sorte : jtFin; };
        const auto mot = [&](qsizetype k, const QString& m) { return k < j.size() && EstMot(j[k], m); };
        const auto declarer = [&](const QString& n, const QString& table, TxSorteListe s) {
            // A table name containing MarqueInconnue is stored as empty: the list is known, its
            // table is not.
            r.append(TxListeDeclaree{n, table.contains(MarqueInconnue) ? QString() : table, s, TxCle()});
        };
        for (qsizetype i = 0; i < j.size(); ++i) {
            // Only the first token of an instruction can be the declared variable, so an "="
            // inside a condition is not taken for a declaration.
            if (i > 0 && j[i - 1].Sorte != jtSeparateur)
                continue;
            if ((sorte(i) != jtMot && sorte(i) != jtCrochet) || sorte(i + 1) != jtOperateur || j[i + 1].Texte != u"=")
                continue;
            const QString n = j[i].Texte;
            const qsizetype b = i + 2, d = i + 3;
            const bool liste = mot(b, QStringLiteral("Liste"));
            if (liste || mot(b, QStringLiteral("ListeParam"))) {
                if (mot(d, QStringLiteral("courante"))) {
                    declarer(n, QString(), slCourante);
                } else if (sorte(d) == jtChaine) {
                    // What follows the string settles the kind: "de" makes a linked list, "&" a
                    // query assembled at run time whose table cannot be told, and otherwise the
                    // string itself is either a SELECT or a table name.
                    const QString s = j[d].Texte;
                    if (mot(d + 1, QStringLiteral("de")))
                        declarer(n, s.trimmed(), slLiee);
                    else if (sorte(d + 1) == jtOperateur && j[d + 1].Texte == u"&")
                        declarer(n, QString(), slRequete);
                    else if (s.trimmed().startsWith(QStringLiteral("select"), Qt::CaseInsensitive))
                        declarer(n, TableDe(s), slRequete);
                    else
                        declarer(n, TableDe(s), slTable);
                } else if (sorte(d) == jtSeparateur || sorte(d) == jtFinLigne || sorte(d) == jtFin) {
                    // A bare Liste means the current list, whereas a bare ListeParam declares
                    // nothing.
                    if (liste)
                        declarer(n, QString(), slCourante);
                } else {
                    declarer(n, QString(), slRequete);
                }
            } else if (sorte(b) == jtChaine) {
                if (mot(d, QStringLiteral("de")))
                    declarer(n, j[b].Texte.trimmed(), slLiee);
                else if (mot(d, QStringLiteral("classée")))
                    declarer(n, TableDe(j[b].Texte), slTable);
            }
        }
    }
    return r;
}

// The text being edited comes before the model's analysed script, which may lag behind it. Within
// one source the last declaration wins, since chercher keeps overwriting r. Trouvee with an empty
// Table means that the list exists but its table is unknown.
TxTableDeListe xTableDeListe(const TxModele* modele, const QString& texte, const QString& nom)
{
    TxTableDeListe r;
    try {
        const auto chercher = [&](const QVector<TxListeDeclaree>& listes) {
            for (const TxListeDeclaree& l : listes)
                if (MemeTexteSansAccents(l.Variable, nom))
                    r = TxTableDeListe{true, l.Table};
        };
        chercher(xListesDeclarees(texte));
        if (!r.Trouvee && modele && modele->ScriptAnalyse)
            chercher(modele->ScriptAnalyse->ListesDeclarees);
    } catch (...) {
        return {};
    }
    return r;
}

// Gives the index of the root whose leaves a prefix refers to, or -1. The order matters: the table
// of the declared list first, then a root carrying the name as its variable, then a prefixed
// application root of that name. A declared list whose table matches no root still goes on to the
// later searches.
int32_t xIndiceRacinePour(const TxDictionnaire& d, const TxModele* modele, const QString& texte, const QString& nom)
{
    try {
        const TxTableDeListe t = xTableDeListe(modele, texte, nom);
        if (t.Trouvee && !t.Table.isEmpty()) {
            // List roots are tried before the general lookup, so that another kind of root with
            // the same table name does not take their place.
            for (qsizetype i = 0; i < d.Racines.size(); ++i)
                if (d.Racines[i].Sorte == srListe && MemeTexteSansAccents(d.Racines[i].Table, t.Table))
                    return int32_t(i);
            if (const int32_t i = d.IndiceRacine(t.Table); i >= 0)
                return i;
        }
        for (qsizetype i = 0; i < d.Racines.size(); ++i) {
            const TxRacine& r = d.Racines[i];
            if ((r.Sorte == srListe || r.Sorte == srSansNom) && MemeTexteSansAccents(r.Variable, nom))
                return int32_t(i);
        }
        for (qsizetype i = 0; i < d.Racines.size(); ++i) {
            const TxRacine& r = d.Racines[i];
            if (r.Sorte == srApplication && MemeTexteSansAccents(r.Table, nom) && !r.Feuilles.isEmpty()
                && !r.Feuilles.first().Prefixe.isEmpty())
                return int32_t(i);
        }
    } catch (...) {
    }
    return -1;
}

QVector<TxProposition> xCompletions(const TxDictionnaire& d, const TxModele* modele, const QString& texte, int32_t curseur)
{
    try {
        const TxMotACompleter m = xMotACompleter(texte, curseur);
        QVector<TxProposition> r;
        QSet<QString> vus;
        bool filtre = false;
        const auto ajouter = [&](const TxProposition& p) {
            if (p.Insertion.isEmpty())
                return;
            // Duplicates are judged on the inserted text without accents, and the first one added
            // stays. The order of the sources below is thus a priority: vocabulary, then
            // dictionary, then lists found in the text.
            const QString cle = SansAccents(p.Insertion);
            if (vus.contains(cle))
                return;
            vus.insert(cle);
            r.append(p);
        };
        // One matching name is enough, so typing the start of a plain-language label also finds
        // the field and inserts its script name.
        const auto nomme = [&](std::initializer_list<QString> textes) {
            return std::any_of(textes.begin(), textes.end(), [&](const QString& t) { return Commence(t, m.Mot); });
        };
        switch (m.Contexte) {
        case ccMots:
            // After an open bracket only a field name can follow, so words, functions and lists
            // are left out.
            if (!m.Crochet) {
                for (const TxProposition& p : xPropositionsDuLangage())
                    if (Commence(p.Libelle, m.Mot) && (p.Libelle != u"dans" || TestDans(texte, m.Debut)))
                        ajouter(p);
                for (const TxRacine& x : d.Racines) {
                    if ((x.Sorte == srListe || x.Sorte == srSansNom) && !x.Variable.isEmpty() && nomme({x.Variable, x.Libelle}))
                        ajouter({NomScript(x.Variable), x.Variable, x.Libelle.isEmpty() ? QStringLiteral("requête") : x.Libelle, spListe});
                    else if (x.Sorte == srApplication && !x.Feuilles.isEmpty() && !x.Feuilles.first().Prefixe.isEmpty()
                             && nomme({x.Table, x.Libelle}))
                        ajouter({x.Table, x.Table, x.Libelle, spRacine});
                }
                for (const TxListeDeclaree& l : xListesDeclarees(texte))
                    if (Commence(l.Variable, m.Mot))
                        ajouter({NomScript(l.Variable), l.Variable, l.Table.isEmpty() ? QStringLiteral("liste") : l.Table, spListe});
            }
            for (const TxRacine& x : d.Racines) {
                if (!LuesSansPrefixe(x))
                    continue;
                for (const TxFeuille& f : x.Feuilles)
                    if (!f.TexteScript.isEmpty() && nomme({f.Reference, f.NomEnClair, SansCrochets(f.TexteScript)}))
                        ajouter({f.TexteScript, SansCrochets(f.TexteScript), x.Libelle, spVariable});
            }
            break;
        case ccChamps: {
            // Filtre is offered for lists declared in the script or the model, not for a prefix
            // known only to the dictionary.
            if (!m.Crochet && xTableDeListe(modele, texte, m.Prefixe).Trouvee && Commence(QStringLiteral("Filtre"), m.Mot)) {
                ajouter({QStringLiteral("Filtre"), QStringLiteral("Filtre"), QStringLiteral("filtre de la liste (condition SQL)"), spMot});
                filtre = true;
            }
            const int32_t i = xIndiceRacinePour(d, modele, texte, m.Prefixe);
            if (i >= 0)
                for (const TxFeuille& f : d.Racines[i].Feuilles)
                    if (nomme({f.Reference, f.NomEnClair}))
                        ajouter({m.Crochet ? u'[' + f.Reference + u']' : NomScript(f.Reference), f.Reference,
                                 f.NomEnClair == f.Reference ? QString() : f.NomEnClair, spChamp});
            break;
        }
        case ccBlocs:
            if (modele)
                for (const auto& b : modele->Blocs)
                    if (Commence(b->Nom, m.Mot))
                        ajouter({b->Nom, b->Nom, QStringLiteral("bloc"), spBloc});
            break;
        case ccTables:
            for (const TxRacine& x : d.Racines)
                if (x.Sorte == srListe && !x.Table.isEmpty() && nomme({x.Table, x.Libelle}))
                    ajouter({x.Table, x.Table, x.Libelle == x.Table ? QStringLiteral("table") : x.Libelle, spTable});
            break;
        case ccAucun: break;
        }
        // Sorted by label without accents or case, then by kind; equal entries keep the order in
        // which they were added.
        std::stable_sort(r.begin(), r.end(), [](const TxProposition& a, const TxProposition& b) {
            const int c = SansAccents(a.Libelle).compare(SansAccents(b.Libelle));
            return c != 0 ? c < 0 : a.Sorte < b.Sorte;
        });
        if (filtre) {
            const auto it = std::find_if(r.begin(), r.end(), [](const TxProposition& p) { return p.Sorte == spMot && p.Insertion == u"Filtre"; });
            // Brings Filtre to the front while the other proposals keep their sorted order; a swap
            // would misplace one of them.
            if (it != r.end())
                std::rotate(r.begin(), it, it + 1);
        }
        return r;
    } catch (...) {
        return {};
    }
}

// Finds the token under the position, then reads its neighbours: after a dot it is a field, before
// a dot a list or root, and alone either a list or an unprefixed field. No model is passed on, so
// lists are known only from the text and the dictionary.
TxBulle xBulle(const TxDictionnaire& d, const QString& texte, int32_t position)
{
    try {
        if (position < 1 || position > texte.size())
            return {};
        const TxJetonsColores j = xJetonsDeLaLigne(texte, xLigneColonne(texte, position).Ligne);
        qsizetype k = 0;
        // The end is exclusive: a token with Debut 8 and Longueur 3 covers positions 8 to 10. A
        // position on a space matches no token and gives no bubble.
        while (k < j.size() && !(j[k].Debut <= position && position < j[k].Debut + j[k].Longueur))
            ++k;
        if (k >= j.size() || !EstNomJeton(j[k]))
            return {};
        const auto point = [&](qsizetype i) { return i >= 0 && i < j.size() && j[i].Categorie != cjChaine && j[i].Texte == u"."; };
        const auto nom = [&](qsizetype i) { return i >= 0 && i < j.size() && EstNomJeton(j[i]); };
        if (k >= 2 && point(k - 1) && nom(k - 2)) {
            const int32_t r = xIndiceRacinePour(d, nullptr, texte, NomDuJeton(j[k - 2]));
            const int32_t f = d.IndiceFeuille(r, NomDuJeton(j[k]));
            if (r >= 0 && f >= 0)
                return BulleChamp(d.Racines[r], d.Racines[r].Feuilles[f], TxEtendue::De(j[k - 2], j[k]));
            // A name after a dot is not looked up further as an unprefixed field, which could show
            // a namesake from another table.
            return {};
        }
        const QString n = NomDuJeton(j[k]);
        if (point(k + 1) && nom(k + 2)) {
            const int32_t r = xIndiceRacinePour(d, nullptr, texte, n);
            if (r >= 0)
                return BulleListe(d.Racines[r], n, TxEtendue::De(j[k]));
            return {};
        }
        // A bracketed name standing alone skips the list test and is looked up only as a field.
        if (xEstIdentifiant(j[k].Texte)) {
            const int32_t r = xIndiceRacinePour(d, nullptr, texte, n);
            if (r >= 0 && (d.Racines[r].Sorte == srListe || d.Racines[r].Sorte == srSansNom))
                return BulleListe(d.Racines[r], n, TxEtendue::De(j[k]));
        }
        // When several roots have a field of this name, the first in dictionary order is shown.
        for (qsizetype r = 0; r < d.Racines.size(); ++r) {
            if (!LuesSansPrefixe(d.Racines[r]))
                continue;
            if (const int32_t f = d.IndiceFeuille(int32_t(r), n); f >= 0)
                return BulleChamp(d.Racines[r], d.Racines[r].Feuilles[f], TxEtendue::De(j[k]));
        }
    } catch (...) {
    }
    return {};
}

} // namespace zov::report
