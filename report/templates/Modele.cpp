// The template reader has its own line splitter and tokenizer: a template
// is line-oriented with ";" comments and doubled quotes, nothing like the
// script language, whose bodies it keeps as raw text.
#include "report/templates/Modele.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace zov::report {

namespace {

// A line of the text, as a view into it, without its terminator: a body is
// the stretch of the text between two lines, terminators included.
struct TxLigneBrute {
    QStringView Texte;
};

enum TxSorteJetonModele : uint8_t { sjMot, sjChaine };

// Tokens are views into their line; only a quoted text with doubled quotes
// gets a text of its own.
struct TxJetonModele {
    TxSorteJetonModele Sorte = sjMot;
    QStringView Vue;
    QString Propre;
    bool EstPropre = false;

    QStringView V() const { return EstPropre ? QStringView(Propre) : Vue; }
    QString Texte() const { return EstPropre ? Propre : Vue.toString(); }
};

using TxJetons = std::vector<TxJetonModele>;

// Zone kinds as bits, for the kinds each option accepts.
constexpr unsigned Bit(TxSorteZone s) { return 1u << unsigned(s); }
constexpr unsigned KTexte = Bit(szTexte), KChamp = Bit(szChamp), KFormule = Bit(szFormule), KLigne = Bit(szLigne),
                   KCadre = Bit(szCadre), KImage = Bit(szImage), KCode = Bit(szCodeBarre);
constexpr unsigned KStyle = KTexte | KChamp | KFormule | KCode;
constexpr unsigned KDonnee = KChamp | KFormule;
constexpr unsigned KTous = KStyle | KLigne | KCadre | KImage;

bool EstBlanc(QChar c) { return c.isSpace(); }

// The characters up to the space, at both ends.
QStringView RognerControles(QStringView t)
{
    qsizetype debut = 0, fin = t.size();
    while (debut < fin && t[debut].unicode() <= u' ')
        ++debut;
    while (fin > debut && t[fin - 1].unicode() <= u' ')
        --fin;
    return t.mid(debut, fin - debut);
}

// MemeTexteSansAccents against a plain keyword, without building a text
// when the word is plain too.
bool Egal(QStringView v, const QString& mot)
{
    // A letter folds to one letter: a word of another length is never a
    // plain keyword, accented or not. Most words are told apart here.
    if (v.size() != mot.size() && std::all_of(mot.cbegin(), mot.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return false;
    for (QChar c : v)
        if (c.unicode() >= 0x80)
            return MemeTexteSansAccents(v.toString(), mot);
    return v.compare(mot, Qt::CaseInsensitive) == 0;
}

class TxLecteurModele {
public:
    TxLecteurModele(const QString& nom, const QString& texte);
    std::unique_ptr<TxModele> Lire();

private:
    [[noreturn]] void Erreur(const QString& message) const;
    void Jetons(qsizetype ligne, TxJetons& jetons) const;
    static bool EstMot(const TxJetonModele& j, const QString& mot);
    double Mesure(const TxJetonModele& j, const QString& quoi) const;
    int32_t Couleur(const TxJetonModele& j, const QString& quoi) const;
    void LireEnTete();
    void LireSectionModele();
    void LireBloc(const TxJetons& ouverture);
    void LireZone(TxBloc& bloc, const TxJetons& j, TxSorteZone sorte);
    void LireReference(TxZone& zone, const TxJetonModele& j) const;
    void LireOptions(TxZone& zone, const TxJetons& j, size_t debut);
    QString LireCorps(const QString& messageNonFerme);

    QString FNom;
    QString FTexte;
    std::vector<TxLigneBrute> FLignes;
    QSet<QString> FNomsBlocs; // folded, as TxModele::Bloc compares them
    qsizetype FCourante = 0;
    std::unique_ptr<TxModele> FModele;
    std::vector<TxZone*> FSansPolice;
    std::vector<TxZone*> FSansTaille;
};

TxLecteurModele::TxLecteurModele(const QString& nom, const QString& texte) : FNom(nom), FTexte(texte)
{
    const QStringView t(FTexte);
    qsizetype i = 0, debut = 0;
    const qsizetype n = t.size();
    if (n > 0 && t[0] == QChar(0xFEFF))
        i = debut = 1;
    FLignes.reserve(size_t(n / 32 + 1));
    while (i < n) {
        const QChar c = t[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        const qsizetype fin = i;
        const bool crlf = c == u'\r' && i + 1 < n && t[i + 1] == u'\n';
        i += crlf ? 2 : 1;
        FLignes.push_back({t.mid(debut, fin - debut)});
        debut = i;
    }
    if (debut < n)
        FLignes.push_back({t.mid(debut)});
}

void TxLecteurModele::Erreur(const QString& message) const
{
    throw ExReport(FNom.isEmpty() ? message : message + QStringLiteral(" (") + FNom + u')', int32_t(FCourante + 1));
}

// Into the caller's array, which keeps its room from one line to the next.
void TxLecteurModele::Jetons(qsizetype indice, TxJetons& jetons) const
{
    jetons.clear();
    const QStringView t = FLignes[size_t(indice)].Texte;
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t[i];
        if (EstBlanc(c)) {
            ++i;
            continue;
        }
        if (c == u';')
            break;
        TxJetonModele j;
        if (c == u'"') {
            j.Sorte = sjChaine;
            const qsizetype debut = ++i;
            for (;; ++i) {
                if (i >= n)
                    Erreur(QStringLiteral("Chaîne non fermée"));
                if (t[i] != u'"')
                    continue;
                if (i + 1 < n && t[i + 1] == u'"') {
                    j.EstPropre = true;
                    ++i;
                    continue;
                }
                break;
            }
            j.Vue = t.mid(debut, i - debut);
            if (j.EstPropre)
                j.Propre = j.Vue.toString().replace(QStringLiteral("\"\""), QStringLiteral("\""));
            ++i;
        } else {
            const qsizetype debut = i;
            while (i < n && !EstBlanc(t[i]) && t[i] != u';') {
                if (t[i] == u'[') {
                    const qsizetype fin = t.indexOf(u']', i + 1);
                    if (fin < 0)
                        Erreur(QStringLiteral("Crochet non fermé"));
                    i = fin + 1;
                } else {
                    ++i;
                }
            }
            j.Vue = t.mid(debut, i - debut);
        }
        jetons.push_back(std::move(j));
    }
}

bool TxLecteurModele::EstMot(const TxJetonModele& j, const QString& mot)
{
    return j.Sorte == sjMot && Egal(j.Vue, mot);
}

// Sign, digits, one "." or ",", optional exponent; never hex, inf or nan,
// and never the machine's regional settings.
double TxLecteurModele::Mesure(const TxJetonModele& j, const QString& quoi) const
{
    const auto refus = [&] { Erreur(QStringLiteral("Mesure attendue pour %1, trouvé \"%2\"").arg(quoi, j.Texte())); };
    if (j.Sorte != sjMot)
        refus();
    std::string a;
    a.reserve(size_t(j.V().size()));
    qsizetype i = 0;
    const QStringView t = j.V();
    const qsizetype n = t.size();
    const auto chiffres = [&] {
        const qsizetype debut = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            a += char(t[i++].unicode());
        return i - debut;
    };
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            a += '-';
        ++i;
    }
    qsizetype mantisse = chiffres();
    if (i < n && (t[i] == u'.' || t[i] == u',')) {
        a += '.';
        ++i;
        mantisse += chiffres();
    }
    if (mantisse == 0)
        refus();
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        a += 'e';
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            a += char(t[i++].unicode());
        if (chiffres() == 0)
            refus();
    }
    if (i != n)
        refus();
    double v = 0;
    const auto r = std::from_chars(a.data(), a.data() + a.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        refus();
    return v;
}

int32_t TxLecteurModele::Couleur(const TxJetonModele& j, const QString& quoi) const
{
    bool ok = j.Sorte == sjMot && j.Vue.size() == 6;
    int32_t v = 0;
    for (qsizetype i = 0; ok && i < 6; ++i) {
        const char16_t c = j.Vue[i].unicode();
        const int d = (c >= u'0' && c <= u'9') ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10 : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : -1;
        ok = d >= 0;
        v = v * 16 + d;
    }
    if (!ok)
        Erreur(QStringLiteral("Couleur RRGGBB attendue pour %1, trouvé \"%2\"").arg(quoi, j.Texte()));
    return v;
}

std::unique_ptr<TxModele> TxLecteurModele::Lire()
{
    FModele = std::make_unique<TxModele>();
    LireEnTete();
    bool script = false;
    TxJetons j;
    for (FCourante = 0; FCourante < qsizetype(FLignes.size()); ++FCourante) {
        Jetons(FCourante, j);
        if (j.empty())
            continue;
        if (EstMot(j[0], QStringLiteral("modele"))) {
            LireSectionModele();
        } else if (EstMot(j[0], QStringLiteral("bloc"))) {
            LireBloc(j);
        } else if (EstMot(j[0], QStringLiteral("script"))) {
            if (script)
                Erreur(QStringLiteral("Une seule section script par modèle"));
            script = true;
            FModele->Script = LireCorps(QStringLiteral("Section jamais fermée par \"fin\""));
        } else {
            Erreur(QStringLiteral("Mot-clé inconnu hors section : \"%1\" (modele, bloc, script attendus)").arg(j[0].Texte()));
        }
    }
    // A modele section may follow the blocks: the final defaults apply.
    for (TxZone* z : FSansPolice)
        z->Style.Police = FModele->PoliceParDefaut;
    for (TxZone* z : FSansTaille)
        z->Style.Taille = FModele->TailleParDefaut;
    return std::move(FModele);
}

void TxLecteurModele::LireEnTete()
{
    for (const TxLigneBrute& l : FLignes) {
        const QStringView t = l.Texte.trimmed();
        if (t.isEmpty())
            continue;
        if (!t.startsWith(u';'))
            break;
        FModele->EnTete << l.Texte.toString();
    }
}

void TxLecteurModele::LireSectionModele()
{
    TxModele& m = *FModele;
    const qsizetype ouverture = FCourante;
    TxJetons j;
    for (++FCourante; FCourante < qsizetype(FLignes.size()); ++FCourante) {
        Jetons(FCourante, j);
        if (j.empty())
            continue;
        const size_t n = j.size();
        const TxJetonModele& mot = j[0];
        if (EstMot(mot, QStringLiteral("fin")) && n == 1)
            return;
        if (EstMot(mot, QStringLiteral("type"))) {
            if (n != 2)
                Erreur(QStringLiteral("type attend un nom"));
            m.TypeEdition = j[1].Texte();
        } else if (EstMot(mot, QStringLiteral("numero"))) {
            if (n != 2 || j[1].Sorte == sjChaine)
                Erreur(QStringLiteral("numero attend un entier"));
            const double v = std::nearbyint(Mesure(j[1], QStringLiteral("numero"))); // halves to even
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                Erreur(QStringLiteral("numero attend un entier"));
            m.Numero = int32_t(v);
        } else if (EstMot(mot, QStringLiteral("libelle"))) {
            if (n != 2)
                Erreur(QStringLiteral("libelle attend un texte"));
            m.Libelle = j[1].Texte();
        } else if (EstMot(mot, QStringLiteral("page"))) {
            if (n >= 2 && EstMot(j[1], QStringLiteral("largeur"))) {
                if (n != 5 || !EstMot(j[3], QStringLiteral("hauteur")))
                    Erreur(QStringLiteral("page largeur L hauteur H attendu"));
                const double l = Mesure(j[2], QStringLiteral("largeur"));
                const double h = Mesure(j[4], QStringLiteral("hauteur"));
                m.LargeurPage = l;
                m.HauteurPage = h;
                continue;
            }
            if (n < 2 || n > 3)
                Erreur(QStringLiteral("page attend un format (A4, A5, Letter) ou largeur L hauteur H"));
            double l = 0, h = 0;
            if (EstMot(j[1], QStringLiteral("A4")))
                l = 210, h = 297;
            else if (EstMot(j[1], QStringLiteral("A5")))
                l = 148, h = 210;
            else if (EstMot(j[1], QStringLiteral("Letter")))
                l = 215.9, h = 279.4;
            else
                Erreur(QStringLiteral("Format de page inconnu \"%1\"").arg(j[1].Texte()));
            if (n == 3) {
                if (EstMot(j[2], QStringLiteral("paysage"))) {
                    if (h > l)
                        std::swap(l, h);
                } else if (!EstMot(j[2], QStringLiteral("portrait"))) {
                    Erreur(QStringLiteral("Orientation inconnue \"%1\" (portrait ou paysage)").arg(j[2].Texte()));
                }
            }
            m.LargeurPage = l;
            m.HauteurPage = h;
        } else if (EstMot(mot, QStringLiteral("marges"))) {
            if (n != 5)
                Erreur(QStringLiteral("marges attend quatre mesures : haut droite bas gauche"));
            const double haut = Mesure(j[1], QStringLiteral("marge haut"));
            const double droite = Mesure(j[2], QStringLiteral("marge droite"));
            const double bas = Mesure(j[3], QStringLiteral("marge bas"));
            const double gauche = Mesure(j[4], QStringLiteral("marge gauche"));
            m.MargeHaut = haut;
            m.MargeDroite = droite;
            m.MargeBas = bas;
            m.MargeGauche = gauche;
        } else if (EstMot(mot, QStringLiteral("police"))) {
            if (n < 2 || n > 3)
                Erreur(QStringLiteral("police attend un nom et une taille"));
            if (n == 3)
                m.TailleParDefaut = Mesure(j[2], QStringLiteral("taille"));
            m.PoliceParDefaut = j[1].Texte();
        } else if (EstMot(mot, QStringLiteral("verrouille"))) {
            if (n != 1)
                Erreur(QStringLiteral("verrouille ne prend pas de valeur : le mot seul verrouille le modèle"));
            m.Verrouille = true;
        } else {
            Erreur(QStringLiteral("Mot-clé inconnu dans la section modele : \"%1\"").arg(mot.Texte()));
        }
    }
    FCourante = ouverture;
    Erreur(QStringLiteral("Section modele jamais fermée par \"fin\""));
}

void TxLecteurModele::LireBloc(const TxJetons& ouverture)
{
    if (ouverture.size() != 2)
        Erreur(QStringLiteral("bloc attend un nom (entre guillemets s'il contient un espace)"));
    const QString nom = ouverture[1].Texte();
    const QString cle = SansAccents(nom);
    if (FNomsBlocs.contains(cle))
        Erreur(QStringLiteral("Bloc \"%1\" déjà défini").arg(nom));
    auto bloc = std::make_unique<TxBloc>();
    bloc->Nom = nom;
    const qsizetype debut = FCourante;
    static const struct {
        QString Mot;
        TxSorteZone Sorte;
    } Sortes[] = {
        {QStringLiteral("texte"), szTexte}, {QStringLiteral("champ"), szChamp}, {QStringLiteral("formule"), szFormule},
        {QStringLiteral("ligne"), szLigne}, {QStringLiteral("cadre"), szCadre}, {QStringLiteral("image"), szImage},
        {QStringLiteral("codebarre"), szCodeBarre},
    };
    TxJetons j;
    for (++FCourante; FCourante < qsizetype(FLignes.size()); ++FCourante) {
        Jetons(FCourante, j);
        if (j.empty())
            continue;
        if (EstMot(j[0], QStringLiteral("hauteur"))) {
            if (j.size() != 2)
                Erreur(QStringLiteral("hauteur attend une mesure"));
            bloc->Hauteur = Mesure(j[1], QStringLiteral("hauteur"));
            continue;
        }
        if (EstMot(j[0], QStringLiteral("attributs"))) {
            static const struct {
                QString Mot;
                TxAttributBloc Attribut;
            } Attributs[] = {{QStringLiteral("C"), abNonImprime}, {QStringLiteral("SAV"), abSautAvant},
                             {QStringLiteral("SAP"), abSautApres}, {QStringLiteral("B"), abBasDePage}, {QStringLiteral("V"), abVide}};
            TxAttributsBloc a;
            for (size_t k = 1; k < j.size(); ++k) {
                bool connu = false;
                for (const auto& x : Attributs)
                    if (EstMot(j[k], x.Mot)) {
                        a.Ajouter(x.Attribut);
                        connu = true;
                    }
                if (!connu)
                    Erreur(QStringLiteral("Attribut inconnu \"%1\" (C, SAV, SAP, B, V)").arg(j[k].Texte()));
            }
            bloc->Attributs = a;
            continue;
        }
        // The zone kind is compared by its text, quoted or not.
        bool zone = false;
        for (const auto& s : Sortes)
            if (Egal(j[0].V(), s.Mot)) {
                LireZone(*bloc, j, s.Sorte);
                zone = true;
                break;
            }
        if (zone)
            continue;
        if (EstMot(j[0], QStringLiteral("fin")) && j.size() == 1) {
            FNomsBlocs.insert(cle);
            FModele->Blocs.push_back(std::move(bloc));
            return;
        }
        Erreur(QStringLiteral("Mot-clé inconnu dans un bloc : \"%1\"").arg(j[0].Texte()));
    }
    FCourante = debut;
    Erreur(QStringLiteral("Bloc \"%1\" jamais fermé par \"fin\"").arg(nom));
}

void TxLecteurModele::LireZone(TxBloc& bloc, const TxJetons& j, TxSorteZone sorte)
{
    if (j.size() < 5)
        Erreur(QStringLiteral("%1 attend quatre mesures").arg(j[0].Texte()));
    auto zone = std::make_unique<TxZone>();
    TxZone& z = *zone;
    z.Sorte = sorte;
    z.X = Mesure(j[1], QStringLiteral("x"));
    z.Y = Mesure(j[2], QStringLiteral("y"));
    if (sorte == szLigne) {
        z.X2 = Mesure(j[3], QStringLiteral("x2"));
        z.Y2 = Mesure(j[4], QStringLiteral("y2"));
        z.Largeur = std::abs(z.X2 - z.X);
        z.Hauteur = std::abs(z.Y2 - z.Y);
    } else {
        z.Largeur = Mesure(j[3], QStringLiteral("largeur"));
        z.Hauteur = Mesure(j[4], QStringLiteral("hauteur"));
    }
    z.Style.Police = FModele->PoliceParDefaut;
    z.Style.Taille = FModele->TailleParDefaut;
    bool sansPolice = true, sansTaille = true;
    size_t options = 5;
    switch (sorte) {
    case szTexte:
        if (j.size() < 6 || j[5].Sorte != sjChaine)
            Erreur(QStringLiteral("texte attend une chaîne entre guillemets après les mesures"));
        z.Texte = j[5].Texte();
        options = 6;
        break;
    case szChamp:
    case szCodeBarre:
        if (j.size() < 6)
            Erreur(QStringLiteral("%1 attend une référence de champ après les mesures").arg(j[0].Texte()));
        LireReference(z, j[5]);
        options = 6;
        break;
    case szImage:
        if (j.size() < 6)
            Erreur(QStringLiteral("image attend un nom de fichier entre guillemets ou une référence de champ après les mesures"));
        if (j[5].Sorte == sjChaine) {
            z.Fichier = j[5].Texte();
        } else {
            static const char* const Extensions[] = {".png", ".jpg", ".jpeg", ".bmp"};
            for (const char* e : Extensions)
                if (j[5].Vue.endsWith(QLatin1String(e), Qt::CaseInsensitive))
                    Erreur(QStringLiteral("image : un nom de fichier s'écrit entre guillemets (\"%1\") ; sans guillemets, c'est une "
                                          "référence de champ (DefSte.Logo)")
                               .arg(j[5].Texte()));
            LireReference(z, j[5]);
        }
        options = 6;
        break;
    default:
        break;
    }
    // Options, left to right; a later one overrides an earlier one.
    for (size_t k = options; k < j.size(); ++k) {
        const TxJetonModele& o = j[k];
        const auto accepte = [&](unsigned sortes) { return o.Sorte == sjMot && (sortes & Bit(sorte)); };
        const auto valeur = [&]() -> const TxJetonModele& {
            if (k + 1 >= j.size())
                Erreur(QStringLiteral("%1 attend une valeur").arg(o.Texte()));
            return j[++k];
        };
        const auto est = [&](const QString& mot, unsigned sortes) { return accepte(sortes) && Egal(o.Vue, mot); };
        if (est(QStringLiteral("police"), KStyle)) {
            z.Style.Police = valeur().Texte();
            sansPolice = false;
        } else if (est(QStringLiteral("taille"), KStyle)) {
            z.Style.Taille = Mesure(valeur(), QStringLiteral("taille"));
            sansTaille = false;
        } else if (est(QStringLiteral("gras"), KStyle)) {
            z.Style.Gras = true;
        } else if (est(QStringLiteral("italique"), KStyle)) {
            z.Style.Italique = true;
        } else if (est(QStringLiteral("souligne"), KStyle)) {
            z.Style.Souligne = true;
        } else if (est(QStringLiteral("aligne"), KStyle)) {
            const TxJetonModele& v = valeur();
            if (EstMot(v, QStringLiteral("gauche")))
                z.Style.Aligne = alGauche;
            else if (EstMot(v, QStringLiteral("centre")))
                z.Style.Aligne = alCentre;
            else if (EstMot(v, QStringLiteral("droite")))
                z.Style.Aligne = alDroite;
            else
                Erreur(QStringLiteral("Alignement inconnu \"%1\" (gauche, centre, droite)").arg(v.Texte()));
        } else if (est(QStringLiteral("vertical"), KStyle)) {
            const TxJetonModele& v = valeur();
            if (EstMot(v, QStringLiteral("haut")))
                z.Style.AligneV = avHaut;
            else if (EstMot(v, QStringLiteral("milieu")))
                z.Style.AligneV = avMilieu;
            else if (EstMot(v, QStringLiteral("bas")))
                z.Style.AligneV = avBas;
            else
                Erreur(QStringLiteral("Alignement vertical inconnu \"%1\" (haut, milieu, bas)").arg(v.Texte()));
        } else if (est(QStringLiteral("encre"), KStyle | KLigne | KCadre)) {
            z.Style.Encre = Couleur(valeur(), QStringLiteral("encre"));
        } else if (est(QStringLiteral("fond"), KStyle | KCadre)) {
            z.Style.Fond = Couleur(valeur(), QStringLiteral("fond"));
        } else if (est(QStringLiteral("format"), KDonnee)) {
            z.Format = valeur().Texte();
        } else if (est(QStringLiteral("stat"), KDonnee)) {
            static const struct {
                QString Mot;
                TxStatistique Stat;
            } Stats[] = {{QStringLiteral("somme"), stSomme},     {QStringLiteral("cumul"), stCumul},
                         {QStringLiteral("nombre"), stNombre},   {QStringLiteral("moyenne"), stMoyenne},
                         {QStringLiteral("minimum"), stMinimum}, {QStringLiteral("maximum"), stMaximum}};
            const TxJetonModele& v = valeur();
            bool connue = false;
            for (const auto& s : Stats)
                if (EstMot(v, s.Mot)) {
                    z.Statistique = s.Stat;
                    connue = true;
                }
            if (!connue)
                Erreur(QStringLiteral("Statistique inconnue \"%1\"").arg(v.Texte()));
        } else if (est(QStringLiteral("deborde"), KDonnee)) {
            z.Deborde = true;
        } else if (est(QStringLiteral("basdebloc"), KDonnee)) {
            z.BasDeBloc = true;
        } else if (est(QStringLiteral("replie"), KTexte | KDonnee)) {
            z.Replie = true;
        } else if (est(QStringLiteral("epaisseur"), KLigne | KCadre)) {
            z.Epaisseur = Mesure(valeur(), QStringLiteral("epaisseur"));
        } else if (est(QStringLiteral("arrondi"), KCadre)) {
            z.Arrondi = Mesure(valeur(), QStringLiteral("arrondi"));
        } else if (est(QStringLiteral("type"), KCode)) {
            z.TypeCodeBarre = valeur().Texte();
        } else if (est(QStringLiteral("double"), KLigne | KCadre)) {
            z.DoubleTrait = true;
        } else if (est(QStringLiteral("orientation"), KCode)) {
            const TxJetonModele& v = valeur();
            if (EstMot(v, QStringLiteral("normal")))
                z.OrientationCodeBarre.clear();
            else if (EstMot(v, QStringLiteral("gauche")))
                z.OrientationCodeBarre = QStringLiteral("Gauche");
            else if (EstMot(v, QStringLiteral("droite")))
                z.OrientationCodeBarre = QStringLiteral("Droite");
            else if (EstMot(v, QStringLiteral("inverse")))
                z.OrientationCodeBarre = QStringLiteral("Inverse");
            else
                Erreur(QStringLiteral("Orientation inconnue \"%1\" (normal, gauche, droite, inverse)").arg(v.Texte()));
        } else if (est(QStringLiteral("texteinclus"), KCode)) {
            z.TexteInclus = true;
        } else if (est(QStringLiteral("lien"), KTous)) {
            const TxJetonModele& v = valeur();
            const double l = Mesure(v, QStringLiteral("lien"));
            if (l < 1 || l != std::trunc(l) || l > std::numeric_limits<int32_t>::max())
                Erreur(QStringLiteral("lien attend un entier positif (1, 2, ...), pas \"%1\"").arg(v.Texte()));
            z.Lien = int32_t(l);
        } else if (est(QStringLiteral("ouvert"), KCadre)) {
            const TxJetonModele& v = valeur();
            const auto bord = [&](const TxJetonModele& t) {
                if (EstMot(t, QStringLiteral("haut")))
                    z.Ouvert.Ajouter(bcHaut);
                else if (EstMot(t, QStringLiteral("bas")))
                    z.Ouvert.Ajouter(bcBas);
                else
                    return false;
                return true;
            };
            if (!bord(v))
                Erreur(QStringLiteral("ouvert attend haut, bas ou haut bas, pas \"%1\"").arg(v.Texte()));
            while (k + 1 < j.size() && bord(j[k + 1]))
                ++k;
        } else {
            Erreur(QStringLiteral("Option inconnue \"%1\"").arg(o.Texte()));
        }
    }
    if (sorte == szFormule)
        z.Formule = LireCorps(QStringLiteral("Section jamais fermée par \"fin\""));
    if (sansPolice)
        FSansPolice.push_back(zone.get());
    if (sansTaille)
        FSansTaille.push_back(zone.get());
    bloc.Zones.push_back(std::move(zone));
}

void TxLecteurModele::LireReference(TxZone& z, const TxJetonModele& j) const
{
    // Views into the line: only the two parts kept are copied.
    const QStringView t = j.V();
    if (j.Sorte != sjMot || t.isEmpty())
        Erreur(QStringLiteral("Référence de champ attendue (Liste.Champ ou [Nom en clair])"));
    const auto malFormee = [&] { Erreur(QStringLiteral("Référence de champ mal formée \"%1\"").arg(t)); };
    QStringView liste, champ;
    if (t.startsWith(u'[')) {
        const qsizetype fin = t.indexOf(u']');
        if (fin == t.size() - 1) {
            z.Prefixe.clear();
            z.Champ = t.mid(1, t.size() - 2).toString();
            z.Crochets = true;
            return;
        }
        liste = t.mid(1, fin - 1);
        if (t.mid(fin + 1, 1) != u".")
            malFormee();
        champ = t.mid(fin + 2);
    } else {
        const qsizetype point = t.indexOf(u'.');
        if (point < 0) {
            z.Prefixe.clear();
            z.Champ = t.toString();
            z.Crochets = false;
            return;
        }
        liste = t.left(point);
        champ = t.mid(point + 1);
    }
    if (liste.isEmpty() || champ.isEmpty())
        malFormee();
    z.Prefixe = liste.toString();
    if (champ.size() >= 2 && champ.startsWith(u'[') && champ.endsWith(u']')) {
        z.Champ = champ.mid(1, champ.size() - 2).toString();
        z.Crochets = true;
    } else {
        z.Champ = champ.toString();
        z.Crochets = false;
    }
}

// The lines after the opening line up to the closing one, joined with
// their own terminators; the current line ends on the closing line.
QString TxLecteurModele::LireCorps(const QString& messageNonFerme)
{
    const qsizetype ouverture = FCourante;
    for (++FCourante; FCourante < qsizetype(FLignes.size()); ++FCourante) {
        const TxLigneBrute& l = FLignes[size_t(FCourante)];
        if (!Egal(RognerControles(l.Texte), QStringLiteral("fin")))
            continue;
        if (FCourante == ouverture + 1)
            return QString();
        // One copy of the stretch, in place of one append per line.
        const QStringView premiere = FLignes[size_t(ouverture + 1)].Texte, derniere = FLignes[size_t(FCourante - 1)].Texte;
        const QStringView corps(premiere.data(), derniere.data() + derniere.size());
        return corps.isEmpty() ? QString() : corps.toString();
    }
    FCourante = ouverture;
    Erreur(messageNonFerme);
}

} // namespace

std::unique_ptr<TxModele> LireModeleTexte(const QString& texte, const QString& nom)
{
    TxLecteurModele lecteur(nom, texte);
    return lecteur.Lire();
}

std::unique_ptr<TxModele> LireModele(const QString& fichier)
{
    const QFileInfo info(fichier);
    if (!info.exists())
        throw ExReport(QStringLiteral("Modèle introuvable : ") + fichier);
    QFile f(fichier);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        throw ExReport(QStringLiteral("Modèle illisible : %1 (%2)").arg(fichier, f.errorString()));
    const QByteArray octets = f.readAll();
    return LireModeleTexte(QString::fromUtf8(octets), info.fileName());
}

} // namespace zov::report
