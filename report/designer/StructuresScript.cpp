/*
 * Finds the block structures of a script for the editor and turns the parser's refusal into a span
 * to mark. Each line's tokens become opening, middle and closing events, and xStructures pairs
 * them over the whole text with a stack; xApparier then looks up the structure at a position.
 * Separately, xErreurDirecte runs the real parser and hands the target of its error to TxMarque,
 * which searches the faulty line for it. Lines, columns and positions count from 1, whereas token
 * and character indexes count from 0.
 */
#include "report/designer/StructuresScript.h"

#include "core/Connexion.h"
#include "report/language/Analyse.h"
#include "report/language/Valeur.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace zov::report {

namespace {

bool EstBlancOuControle(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }

// The word W: neither a string nor a number, an identifier equal to W.
bool EstLeMot(const TxJetonsColores& j, qsizetype k, QStringView mot)
{
    // Out-of-range indexes are answered with false, so callers can look at the token after the
    // last one without a test. EstLeSigne does the same.
    if (k < 0 || k >= j.size())
        return false;
    const TxJetonColore& t = j[k];
    return t.Categorie != cjChaine && t.Categorie != cjNombre && xEstIdentifiant(t.Texte)
        && MemeTexteSansAccents(t.Texte, mot);
}

// The sign S: not a string, exactly that text.
bool EstLeSigne(const TxJetonsColores& j, qsizetype k, QStringView signe)
{
    return k >= 0 && k < j.size() && j[k].Categorie != cjChaine && j[k].Texte == signe;
}

struct TxOuvert {
    TxStructure Structure;
};

// Boucler is reported as closing sbFaire but ends a Pour Chaque too, so the test is not symmetric:
// the closing kind must come first.
bool Ferme(TxSorteStructure fermeture, TxSorteStructure ouvert)
{
    return fermeture == ouvert || (fermeture == sbFaire && ouvert == sbPourChaque);
}

} // namespace

namespace {

// The tokens of one line with, once each, whether a token is a word (and of
// Latin-1, which folds one character to one: lengths must then match).
class TxMotsLigne {
public:
    // Keeps a reference to the tokens, which must therefore outlive this object. Sorting out the
    // words once avoids testing every token again for each keyword.
    explicit TxMotsLigne(const TxJetonsColores& j) : J(j), FMots(size_t(j.size()))
    {
        for (qsizetype k = 0; k < j.size(); ++k) {
            const TxJetonColore& t = j[k];
            if (t.Categorie == cjChaine || t.Categorie == cjNombre || !xEstIdentifiant(t.Texte))
                continue;
            const bool latin1 = std::all_of(t.Texte.begin(), t.Texte.end(), [](QChar c) { return c.unicode() < 0x100; });
            FMots[size_t(k)] = latin1 ? 2 : 1;
        }
    }
    bool Mot(qsizetype k, QStringView mot) const
    {
        if (k < 0 || k >= J.size() || FMots[size_t(k)] == 0)
            return false;
        // The length test spares the folded comparison for most tokens. It is limited to Latin-1
        // words because a character such as "œ" may fold to two.
        if (FMots[size_t(k)] == 2 && J[k].Texte.size() != mot.size())
            return false;
        return MemeTexteSansAccents(J[k].Texte, mot);
    }
    bool Signe(qsizetype k, QStringView signe) const { return EstLeSigne(J, k, signe); }

private:
    const TxJetonsColores& J;
    std::vector<uint8_t> FMots; // 0: no word, 1: a word, 2: a Latin-1 word
};

} // namespace

// Keywords count at the start of a statement and outside strings. The block form of Si is the
// exception: it is recognised by the Alors that ends the line.
QVector<TxEvenementStructure> xEvenementsDeLaLigne(const TxJetonsColores& j)
{
    QVector<TxEvenementStructure> r;
    const qsizetype n = j.size();
    const TxMotsLigne m(j);
    qsizetype blocSi = -1;
    // "Si a Alors" opens a block, while "Si a Alors b = 1" does not, as its last token is not
    // Alors. The search runs backwards for the nearest Si; one directly followed by ":" is a Selon
    // branch and is passed over.
    if (n > 0 && m.Mot(n - 1, u"Alors"))
        for (qsizetype k = n - 2; k >= 0 && blocSi < 0; --k)
            if (m.Mot(k, u"Si") && !m.Signe(k + 1, u":"))
                blocSi = k;
    bool debut = true;
    for (qsizetype k = 0; k < n; ++k) {
        const auto ajouter = [&](TxSorteEvenementStructure sorte, TxSorteStructure bloc, qsizetype fin, bool deuxPoints = false) {
            r.append(TxEvenementStructure{sorte, bloc, deuxPoints, fin == k ? TxEtendue::De(j[k]) : TxEtendue::De(j[k], j[fin])});
        };
        qsizetype dernier = k;
        if (k == blocSi) {
            ajouter(evOuvre, sbSi, k);
        } else if (debut && j[k].Categorie != cjChaine) {
            const bool suitDeuxPoints = m.Signe(k + 1, u":");
            // A word followed by "=" is taken as a name being assigned, so "Faire = 3" opens
            // nothing.
            const bool suitEgal = m.Signe(k + 1, u"=");
            if (m.Mot(k, u"FinSi"))
                ajouter(evFerme, sbSi, k);
            else if (m.Mot(k, u"Sinon"))
                ajouter(evMilieu, sbSi, k, suitDeuxPoints);
            else if (m.Mot(k, u"si") && suitDeuxPoints)
                ajouter(evMilieu, sbSelon, k);
            else if (m.Mot(k, u"Faire") && !suitEgal)
                ajouter(evOuvre, sbFaire, k);
            else if (m.Mot(k, u"Pour") && m.Mot(k + 1, u"Chaque"))
                ajouter(evOuvre, sbPourChaque, dernier = k + 1);
            else if (m.Mot(k, u"Boucler"))
                ajouter(evFerme, sbFaire, k);
            else if (m.Mot(k, u"Selon") && !suitEgal)
                ajouter(evOuvre, sbSelon, k);
            else if (m.Mot(k, u"FinSelon"))
                ajouter(evFerme, sbSelon, k);
            else if (m.Mot(k, u"Fin") && m.Mot(k + 1, u"Selon"))
                ajouter(evFerme, sbSelon, dernier = k + 1);
            else if (m.Mot(k, u"Form") && !suitEgal)
                ajouter(evOuvre, sbForm, k);
            else if (m.Mot(k, u"FinForm"))
                ajouter(evFerme, sbForm, k);
            else if (m.Mot(k, u"Fin") && m.Mot(k + 1, u"Form"))
                ajouter(evFerme, sbForm, dernier = k + 1);
        }
        // Jumps over the second word of pairs such as "Fin Selon", so the pair gives one event
        // whose extent covers both words.
        k = dernier;
        // A new statement starts after ":", Alors or Sinon, which is how "Sinon Si b Alors" gives
        // a middle event and then an opening.
        debut = m.Signe(k, u":") || m.Mot(k, u"Alors") || m.Mot(k, u"Sinon");
    }
    return r;
}

// Unfinished scripts are expected: a block without an end comes back with an empty Fermeture, an
// end without a block with an empty Ouverture. After an exception, the structures completed so far
// are returned, unsorted.
QVector<TxStructure> xStructures(const QString& texte)
{
    QVector<TxStructure> r;
    try {
        QVector<TxOuvert> pile;
        const auto fermerHaut = [&] {
            r.append(pile.takeLast().Structure);
        };
        xParcourirLignes(texte, [&](const TxJetonsColores& ligne) {
            for (const TxEvenementStructure& e : xEvenementsDeLaLigne(ligne)) {
                switch (e.Sorte) {
                case evOuvre: {
                    TxOuvert o;
                    o.Structure.Sorte = e.Bloc;
                    o.Structure.Ouverture = e.Etendue;
                    // The depth is read before the push, so an outermost block has level 0.
                    o.Structure.Niveau = int32_t(pile.size());
                    pile.append(o);
                    break;
                }
                case evMilieu:
                    if (pile.isEmpty())
                        break;
                    // A branch word goes to the nearest open Selon, even under blocks left open
                    // inside it. A Sinon without colon belongs to the innermost block alone, and
                    // only if that is a Si; otherwise it is dropped.
                    if (e.Bloc == sbSelon || e.AvecDeuxPoints) {
                        for (qsizetype i = pile.size() - 1; i >= 0; --i)
                            if (pile[i].Structure.Sorte == sbSelon) {
                                pile[i].Structure.Intermediaires.append(e.Etendue);
                                break;
                            }
                    } else if (pile.last().Structure.Sorte == sbSi) {
                        pile.last().Structure.Intermediaires.append(e.Etendue);
                    }
                    break;
                case evFerme: {
                    qsizetype i = pile.size() - 1;
                    // Searches down the stack for a block this word can end. With none, the word
                    // is recorded alone and the stack stays as it is, so a stray end does not
                    // disturb the blocks around it.
                    while (i >= 0 && !Ferme(e.Bloc, pile[i].Structure.Sorte))
                        --i;
                    if (i < 0) {
                        TxStructure s;
                        s.Sorte = e.Bloc;
                        s.Fermeture = e.Etendue;
                        s.Niveau = int32_t(pile.size());
                        r.append(s);
                        break;
                    }
                    // Blocks opened later and still open are given up without an end. In Faire,
                    // Si, Boucler, the Si comes out unclosed and the Faire is closed.
                    while (pile.size() - 1 > i)
                        fermerHaut();
                    pile.last().Structure.Fermeture = e.Etendue;
                    fermerHaut();
                    break;
                }
                }
            }
        });
        while (!pile.isEmpty())
            fermerHaut();
        // Blocks were added as they ended, inner before outer. Sorting by start restores text
        // order, on which xIndentationsAuRetour relies; a stray end is placed by its own position.
        const auto cle = [](const TxStructure& s) { return s.Ouverture.Vide() ? s.Fermeture.Debut : s.Ouverture.Debut; };
        std::sort(r.begin(), r.end(), [&](const TxStructure& a, const TxStructure& b) { return cle(a) < cle(b); });
    } catch (...) {
    }
    return r;
}

TxAppariement xApparier(const QVector<TxStructure>& structures, int32_t position)
{
    try {
        // The first pass wants the position inside a word, the second accepts whatever Touche
        // accepts. A word at 5 of length 2 matches 5 and 6 in the first pass; without it, an
        // earlier word that merely touches the position could win.
        for (int passe = 0; passe < 2; ++passe) {
            const auto correspond = [&](const TxEtendue& e) {
                if (passe == 0)
                    return e.Longueur > 0 && e.Debut <= position && position < e.Debut + e.Longueur;
                return e.Touche(position);
            };
            for (const TxStructure& s : structures) {
                bool trouve = correspond(s.Ouverture) || correspond(s.Fermeture);
                for (qsizetype i = 0; !trouve && i < s.Intermediaires.size(); ++i)
                    trouve = correspond(s.Intermediaires[i]);
                if (trouve)
                    return TxAppariement{true, s};
            }
        }
    } catch (...) {
    }
    return {};
}

namespace {

// The message, line and mark the parser raises for the text; an empty
// message when it parses.
struct TxRefus {
    bool Refuse = false;
    QString Message;
    int32_t Ligne = 0;
    TxCibleRefus Cible;
};

TxRefus Analyser(const QString& texte, bool formule)
{
    try {
        if (formule)
            AnalyserFormule(texte);
        else
            AnalyserScript(texte);
    } catch (const ExReport& e) {
        return {true, e.Message(), e.Ligne(), e.Cible()};
    } catch (const Exception& e) {
        return {true, e.Message(), 0, {}};
    } catch (const std::exception& e) {
        // Not the analyser's own refusal: a French sentence, the raw text to the log.
        return {true, TxConnexion::TraduireErreurOuMessage(e), 0, {}};
    } catch (...) {
        return {true, QString(), 0, {}};
    }
    return {};
}

// Finds the span to mark on one line of the text.
class TxMarque {
public:
    // ligne must be an existing line, as it indexes the line starts directly. The text is held by
    // reference and has to outlive the object.
    TxMarque(const QString& texte, int32_t ligne, bool formule)
        : FTexte(texte), FLigne(ligne), FFormule(formule), FJetons(xJetonsDeLaLigne(texte, ligne))
    {
        const int32_t debut = xDebutsDeLignes(texte)[ligne - 1];
        FDebutLigne = debut;
        FTexteLigne = texte.mid(debut - 1, xLongueurDeLigne(texte, debut));
    }

    void Marquer(const TxCibleRefus& cible);
    int32_t Colonne = 1;
    int32_t Longueur = 0;
    const QString& TexteLigne() const { return FTexteLigne; }

private:
    void Jeton(qsizetype k) { Jetons(k, k); }
    // Spans from the start of one token to the end of another: columns 5 and 9 with a last length
    // of 4 give column 5, length 9 + 4 - 5 = 8.
    void Jetons(qsizetype a, qsizetype b)
    {
        Colonne = FJetons[a].Colonne;
        Longueur = FJetons[b].Colonne + FJetons[b].Longueur - Colonne;
    }
    void LigneEntiere();
    bool Correspond(qsizetype k, const QString& trouve) const
    {
        return FJetons[k].Texte == trouve || (xEstIdentifiant(trouve) && EstLeMot(FJetons, k, trouve));
    }
    void Trouve(const QString& trouve, bool duDebut);
    void Mots(const QString& mots);
    void DeuxPoints();
    void NonFerme(QChar ouvrant);
    void Caractere(const QString& c);

    const QString& FTexte;
    const int32_t FLigne;
    const bool FFormule;
    const TxJetonsColores FJetons;
    int32_t FDebutLigne = 1;
    QString FTexteLigne;
};

// The fallback of all the searches. It covers first to last token, or without tokens the text
// between the outer blanks: "  ab " gives column 3, length 2, and a blank line gives length 0.
void TxMarque::LigneEntiere()
{
    if (!FJetons.isEmpty()) {
        Jetons(0, FJetons.size() - 1);
        return;
    }
    qsizetype a = 0, b = FTexteLigne.size();
    while (a < b && FTexteLigne[a].isSpace())
        ++a;
    while (b > a && FTexteLigne[b - 1].isSpace())
        --b;
    Colonne = int32_t(a + 1);
    Longueur = int32_t(b - a);
}

// The two end phrases name no text on the line, so the last token is marked instead.
void TxMarque::Trouve(const QString& trouve, bool duDebut)
{
    if (trouve == u"fin de ligne" || trouve == u"fin du script") {
        if (FJetons.isEmpty())
            return LigneEntiere();
        return Jeton(FJetons.size() - 1);
    }
    // Unless the target is at the start, the first token is tried last: for "x" refused in "x = x"
    // the mark goes to the second one. The second round from 0 still finds a word that occurs at
    // the start alone.
    for (qsizetype depuis : {qsizetype(duDebut ? 0 : 1), qsizetype(0)})
        for (qsizetype k = depuis; k < FJetons.size(); ++k)
            if (Correspond(k, trouve))
                return Jeton(k);
    LigneEntiere();
}

// The first token equal to the first word decides. The mark takes in the second word if it follows
// directly; further words are ignored.
void TxMarque::Mots(const QString& mots)
{
    const QStringList m = mots.split(u' ', Qt::SkipEmptyParts);
    if (m.isEmpty())
        return LigneEntiere();
    for (qsizetype k = 0; k < FJetons.size(); ++k) {
        if (!EstLeMot(FJetons, k, m[0]))
            continue;
        if (m.size() > 1 && EstLeMot(FJetons, k + 1, m[1]))
            return Jetons(k, k + 1);
        return Jeton(k);
    }
    LigneEntiere();
}

// Finds the colon that causes the refusal by parsing the text again, cut off before each colon in
// turn. If the cuts before colons 1 and 2 do not give this error but the cut before colon 3 does,
// colon 2 is marked. This costs a full parse per colon.
void TxMarque::DeuxPoints()
{
    qsizetype marque = -1;
    const int32_t finLigne = FDebutLigne - 1 + int32_t(FTexteLigne.size());
    for (qsizetype k = 0; k < FJetons.size(); ++k) {
        if (FJetons[k].Categorie == cjChaine || FJetons[k].Texte != u":")
            continue;
        // Removes the line from the colon on but keeps its line break and the lines after it, so
        // that the refusal's line number can be compared with FLigne. Debut counts from 1, hence
        // the - 1.
        const QString coupe = FTexte.left(FJetons[k].Debut - 1) + FTexte.mid(finLigne);
        const TxRefus r = Analyser(coupe, FFormule);
        if (r.Refuse && r.Ligne == FLigne && r.Cible.Sorte == cbDeuxPointsSi)
            break;
        marque = k;
    }
    if (marque < 0)
        return LigneEntiere();
    Jeton(marque);
}

// From the quote or bracket still open at the end of the line.
void TxMarque::NonFerme(QChar ouvrant)
{
    // At most one of the two flags is set: a bracket inside a string or a quote inside brackets is
    // plain text. ouvert keeps the last opening sign, which is the open one if a flag is still set
    // at the end.
    bool chaine = false, crochet = false;
    qsizetype ouvert = -1;
    for (qsizetype i = 0; i < FTexteLigne.size(); ++i) {
        const QChar c = FTexteLigne[i];
        if (chaine) {
            chaine = c != u'"';
        } else if (crochet) {
            crochet = c != u']';
        } else if (c == u'"' || c == u'[') {
            (c == u'"' ? chaine : crochet) = true;
            ouvert = i;
        } else if (c == u'\'') {
            // An apostrophe outside both starts a comment, so nothing is left open and the whole
            // line is marked.
            return LigneEntiere();
        }
    }
    if (!(ouvrant == u'"' ? chaine : crochet))
        return LigneEntiere();
    // Trailing blanks stay out of the mark: in a = "bc followed by two spaces, ouvert is 4 and fin
    // 7, which gives column 5, length 3.
    qsizetype fin = FTexteLigne.size();
    while (fin > ouvert && FTexteLigne[fin - 1].isSpace())
        --fin;
    Colonne = int32_t(ouvert + 1);
    Longueur = int32_t(fin - ouvert);
}

// The first occurrence outside strings, names and comments.
void TxMarque::Caractere(const QString& car)
{
    // Same scan as in NonFerme, but an apostrophe ends it, since the rest is a comment. startsWith
    // lets the sought text be longer than one QChar, as with a surrogate pair.
    bool chaine = false, crochet = false;
    for (qsizetype i = 0; i < FTexteLigne.size(); ++i) {
        const QChar c = FTexteLigne[i];
        if (chaine) {
            chaine = c != u'"';
        } else if (crochet) {
            crochet = c != u']';
        } else if (c == u'"') {
            chaine = true;
        } else if (c == u'[') {
            crochet = true;
        } else if (c == u'\'') {
            break;
        } else if (QStringView(FTexteLigne).mid(i).startsWith(car)) {
            Colonne = int32_t(i + 1);
            Longueur = int32_t(car.size());
            return;
        }
    }
    LigneEntiere();
}

// Chooses the search for the kind of target the parser reported. A search without result marks the
// whole line, so Colonne and Longueur are set on every path.
void TxMarque::Marquer(const TxCibleRefus& cible)
{
    const QString& sujet = cible.Sujet;
    switch (cible.Sorte) {
    case cbJeton:
    case cbJetonDuDebut:
        return Trouve(sujet, cible.Sorte == cbJetonDuDebut);
    case cbMots:
        return Mots(sujet);
    case cbDeuxPointsSi:
        return DeuxPoints();
    case cbOuvert:
        return NonFerme(sujet.isEmpty() ? QChar(u'"') : sujet[0]);
    case cbCaractere:
        return sujet.isEmpty() ? LigneEntiere() : Caractere(sujet);
    case cbTexte: {
        const qsizetype i = sujet.isEmpty() ? -1 : FTexteLigne.indexOf(sujet);
        if (i < 0)
            return LigneEntiere();
        Colonne = int32_t(i + 1);
        Longueur = int32_t(sujet.size());
        return;
    }
    case cbDernierMot:
        // Goes from the end of the line, unlike Mots, so a repeated word is marked at its last
        // place.
        for (qsizetype k = FJetons.size() - 1; k >= 0; --k)
            if (EstLeMot(FJetons, k, sujet))
                return Jeton(k);
        return LigneEntiere();
    case cbLigne:
        break;
    }
    LigneEntiere();
}

} // namespace

// Parses first and returns an empty result if nothing is refused. The message is stored before the
// span is sought, so a failure while marking costs the span and not the message.
TxErreurDirecte xErreurDirecte(const QString& texte, bool formule)
{
    TxErreurDirecte r;
    const TxRefus refus = Analyser(texte, formule);
    if (!refus.Refuse)
        return r;
    r.Trouvee = true;
    r.Message = refus.Message;
    r.Ligne = std::max(1, refus.Ligne);
    try {
        const QStringList lignes = xLignes(texte);
        r.Ligne = xBorner(r.Ligne, 1, int32_t(lignes.size()));
        while (r.Ligne > 1 && std::all_of(lignes[r.Ligne - 1].begin(), lignes[r.Ligne - 1].end(), EstBlancOuControle))
            --r.Ligne;
        TxMarque marque(texte, r.Ligne, formule);
        marque.Marquer(refus.Cible);
        const int32_t longueurLigne = int32_t(marque.TexteLigne().size());
        // On a line of 10 characters the column may reach 11, just past the end, where the length
        // is held to 0; from column 8 at most 3 characters are marked.
        r.Colonne = xBorner(marque.Colonne, 1, longueurLigne + 1);
        r.Longueur = xBorner(marque.Longueur, 0, longueurLigne - r.Colonne + 1);
        r.Debut = xPosition(texte, r.Ligne, r.Colonne);
    } catch (...) {
        // With neither a span nor a message there is nothing to show, so the error is then
        // reported as not found.
        r.Trouvee = !r.Message.isEmpty();
        r.Colonne = 1;
        r.Longueur = 0;
        r.Debut = 1;
    }
    return r;
}

} // namespace zov::report
