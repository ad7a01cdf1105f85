// Canonical writing: a fixed order of lines and options and one number form,
// so that the text depends on the model alone. Every condition that decides
// whether a value is written compares the value as it will be written: a
// size of 10.0004 under a default of 10 writes as 10, so it is not written,
// and the text read back writes the same again.
#include "report/templates/EcritureModele.h"
#include "report/templates/EmpreintesModeles.h"

#include "platform/rtl/FichiersPartages.h"
#include "report/templates/Modele.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace zov::report {

namespace {

bool Entiere(double v) { return v == std::floor(v) && std::abs(v) < 1e15; }

// "0.###" with a full stop, whatever the machine's settings.
QString Mesure(double v)
{
    // Whole numbers, most measures, skip the decimal conversion.
    if (Entiere(v))
        return QString::number(qint64(v));
    QString t = QString::number(v, 'f', 3);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    if (t == QStringLiteral("-0"))
        t = QStringLiteral("0");
    return t;
}

// Whether two measures write the same; equal values, or two whole ones, are
// compared without writing them.
bool MemeMesure(double a, double b)
{
    if (a == b)
        return true;
    if (Entiere(a) && Entiere(b))
        return qint64(a) == qint64(b);
    return Mesure(a) == Mesure(b);
}

// The head of a zone line, its kind and measures, is made in one buffer
// and appended once: a template's text is written at every step of the
// designer's undo.
using TxTampon = QVarLengthArray<char16_t, 96>;

void Ajouter(TxTampon& b, QStringView v) { b.append(v.utf16(), v.size()); }

void Espaces(TxTampon& b, qsizetype n)
{
    for (; n > 0; --n)
        b.append(u' ');
}

// Mesure(v), right-aligned on `largeur` columns; whole numbers through no
// temporary string.
void AjouterMesure(TxTampon& b, double v, qsizetype largeur = 0)
{
    if (Entiere(v)) {
        char chiffres[24];
        const qsizetype n = std::to_chars(chiffres, chiffres + sizeof chiffres, qint64(v)).ptr - chiffres;
        Espaces(b, largeur - n);
        for (qsizetype i = 0; i < n; ++i)
            b.append(char16_t(chiffres[i]));
        return;
    }
    const QString m = Mesure(v);
    Espaces(b, largeur - m.size());
    Ajouter(b, m);
}

void AjouterMesure(QString& t, double v)
{
    TxTampon b;
    AjouterMesure(b, v);
    t.append(reinterpret_cast<const QChar*>(b.constData()), b.size());
}

void AjouterCite(QString& t, const QString& texte)
{
    t += u'"';
    if (texte.contains(u'"')) {
        QString doublee = texte;
        t += doublee.replace(u'"', QStringLiteral("\"\""));
    } else {
        t += texte;
    }
    t += u'"';
}

QString Cite(const QString& texte)
{
    QString t;
    AjouterCite(t, texte);
    return t;
}

bool Simple(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isLetter() && !c.isDigit() && c != u'_')
            return false;
    return true;
}

QString Nom(const QString& t) { return Simple(t) ? t : Cite(t); }

void AjouterNom(QString& t, const QString& nom)
{
    if (Simple(nom))
        t += nom;
    else
        AjouterCite(t, nom);
}

QString Couleur(int32_t c) { return QStringLiteral("%1").arg(uint32_t(c) & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper(); }

// Whether the reader takes the text as one word, as it stands.
bool UnMot(QStringView w)
{
    if (w.isEmpty() || w[0] == u'"')
        return false;
    for (qsizetype i = 0; i < w.size();) {
        const QChar c = w[i];
        if (c.isSpace() || c == u';' || c == u'\r' || c == u'\n')
            return false;
        if (c == u'[') {
            const qsizetype fin = w.indexOf(u']', i + 1);
            const QStringView dedans = w.mid(i, fin < 0 ? 0 : fin - i);
            if (fin < 0 || dedans.contains(u'\r') || dedans.contains(u'\n'))
                return false;
            i = fin + 1;
        } else {
            ++i;
        }
    }
    return true;
}

// The list and field the reader finds in a reference word; false when it
// refuses the word.
bool Decomposer(QStringView t, QStringView& liste, QStringView& champ)
{
    QStringView partie;
    if (t.startsWith(u'[')) {
        const qsizetype fin = t.indexOf(u']');
        if (fin == t.size() - 1) {
            liste = {};
            champ = t.mid(1, t.size() - 2);
            return true;
        }
        liste = t.mid(1, fin - 1);
        if (t.mid(fin + 1, 1) != u".")
            return false;
        partie = t.mid(fin + 2);
    } else {
        const qsizetype point = t.indexOf(u'.');
        if (point < 0) {
            liste = {};
            champ = t;
            return true;
        }
        liste = t.left(point);
        partie = t.mid(point + 1);
    }
    if (liste.isEmpty() || partie.isEmpty())
        return false;
    champ = partie.size() >= 2 && partie.startsWith(u'[') && partie.endsWith(u']') ? partie.mid(1, partie.size() - 2) : partie;
    return true;
}

// The canonical form first; when the reader would not give the same list
// and field back from it (a "]" inside brackets, a picture-like ending on an
// image zone), the other bracketings in a fixed order. Each form is written
// in place at the end of t and judged there.
void AjouterReference(QString& t, const TxZone& z)
{
    const bool image = z.Sorte == szImage;
    const qsizetype debut = t.size();
    const auto forme = [&](bool crochetsListe, bool crochetsChamp) {
        t.truncate(debut);
        if (!z.Prefixe.isEmpty()) {
            if (crochetsListe)
                t += u'[';
            t += z.Prefixe;
            if (crochetsListe)
                t += u']';
            t += u'.';
        }
        if (crochetsChamp)
            t += u'[';
        t += z.Champ;
        if (crochetsChamp)
            t += u']';
    };
    const auto relue = [&] {
        const QStringView w = QStringView(t).mid(debut);
        static const char* const Extensions[] = {".png", ".jpg", ".jpeg", ".bmp"};
        if (image)
            for (const char* e : Extensions)
                if (w.endsWith(QLatin1String(e), Qt::CaseInsensitive))
                    return false;
        QStringView liste, champ;
        return UnMot(w) && Decomposer(w, liste, champ) && liste == z.Prefixe && champ == z.Champ;
    };
    const bool listeC = !Simple(z.Prefixe), champC = z.Crochets || !Simple(z.Champ);
    for (const auto& [l, c] : {std::pair{listeC, champC}, {listeC, !champC}, {!listeC, champC}, {!listeC, !champC}}) {
        forme(l, c);
        if (relue())
            return;
    }
    forme(listeC, champC);
}

QString Page(const TxModele& m)
{
    static const struct {
        double L, H;
        const char* Texte;
    } Formats[] = {
        {210, 297, "A4 portrait"},       {297, 210, "A4 paysage"},          {148, 210, "A5 portrait"},
        {210, 148, "A5 paysage"},        {215.9, 279.4, "Letter portrait"}, {279.4, 215.9, "Letter paysage"},
    };
    const QString l = Mesure(m.LargeurPage), h = Mesure(m.HauteurPage);
    for (const auto& f : Formats)
        if (l == Mesure(f.L) && h == Mesure(f.H))
            return QString::fromLatin1(f.Texte);
    return QStringLiteral("largeur ") + l + QStringLiteral(" hauteur ") + h;
}

// Case of A to Z only: the font names the reader would give back the same.
bool MemePolice(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// A body and its terminator. A body that ends with a CR followed by a lone
// LF would read back as one CR LF, losing the CR: there the terminator is
// CR LF, and the CR stays the body's own.
void AjouterCorps(QString& t, const QString& corps, const QString& fin)
{
    t += corps;
    t += corps.endsWith(u'\r') && fin == QStringLiteral("\n") ? QStringLiteral("\r\n") : fin;
}

const char16_t* const Sortes[] = {u"texte", u"champ", u"formule", u"ligne", u"cadre", u"image", u"codebarre"};

// The zone's line, appended to t without its terminator.
void AjouterLigneZone(QString& t, const QString& police, double taille, const TxZone& z)
{
    const TxSorteZone s = z.Sorte;
    const auto parmi = [s](std::initializer_list<TxSorteZone> sortes) { return std::find(sortes.begin(), sortes.end(), s) != sortes.end(); };
    const bool style = parmi({szTexte, szChamp, szFormule, szCodeBarre});
    const bool donnee = parmi({szChamp, szFormule});
    // Each option with its leading blank.
    const auto option = [&t](QStringView mot) { t += mot; };

    TxTampon tete;
    Ajouter(tete, u"  ");
    const QStringView sorte(Sortes[s]);
    Ajouter(tete, sorte);
    Espaces(tete, 9 - sorte.size());
    const double mesures[4] = {z.X, z.Y, s == szLigne ? z.X2 : z.Largeur, s == szLigne ? z.Y2 : z.Hauteur};
    for (double v : mesures) {
        tete.append(u' ');
        AjouterMesure(tete, v, 6);
    }
    t.append(reinterpret_cast<const QChar*>(tete.constData()), tete.size());

    switch (s) {
    case szTexte:
        t += u' ';
        AjouterCite(t, z.Texte);
        break;
    case szChamp:
    case szCodeBarre:
        t += u' ';
        AjouterReference(t, z);
        break;
    case szImage:
        t += u' ';
        if (z.ImageDeChamp())
            AjouterReference(t, z);
        else
            AjouterCite(t, z.Fichier);
        break;
    default:
        break;
    }

    if (s == szCodeBarre && !z.TypeCodeBarre.isEmpty()) {
        option(u" type ");
        AjouterNom(t, z.TypeCodeBarre);
    }
    if (donnee && !z.Format.isEmpty()) {
        option(u" format ");
        AjouterCite(t, z.Format);
    }
    if (donnee && z.Statistique != stAucune) {
        static const char16_t* const Stats[] = {u"", u"somme", u"cumul", u"nombre", u"moyenne", u"minimum", u"maximum"};
        option(u" stat ");
        t += QStringView(Stats[z.Statistique]);
    }
    if (donnee && z.Deborde)
        option(u" deborde");
    if (donnee && z.BasDeBloc)
        option(u" basdebloc");
    if (parmi({szTexte, szChamp, szFormule}) && z.Replie)
        option(u" replie");
    if (style) {
        if (!MemePolice(z.Style.Police, police)) {
            option(u" police ");
            AjouterNom(t, z.Style.Police);
        }
        if (!MemeMesure(z.Style.Taille, taille)) {
            option(u" taille ");
            AjouterMesure(t, z.Style.Taille);
        }
        if (z.Style.Gras)
            option(u" gras");
        if (z.Style.Italique)
            option(u" italique");
        if (z.Style.Souligne)
            option(u" souligne");
        if (z.Style.Aligne == alCentre)
            option(u" aligne centre");
        else if (z.Style.Aligne == alDroite)
            option(u" aligne droite");
        if (z.Style.AligneV == avMilieu)
            option(u" vertical milieu");
        else if (z.Style.AligneV == avBas)
            option(u" vertical bas");
    }
    // Colours are written on 24 bits: compared on 24 bits.
    if ((style || parmi({szLigne, szCadre})) && ((uint32_t(z.Style.Encre) ^ uint32_t(TxStyle::ParDefaut().Encre)) & 0xFFFFFFu) != 0) {
        option(u" encre ");
        t += Couleur(z.Style.Encre);
    }
    if ((style || s == szCadre) && z.Style.Fond != TxStyle::ParDefaut().Fond) {
        option(u" fond ");
        t += Couleur(z.Style.Fond);
    }
    if (parmi({szLigne, szCadre}) && !MemeMesure(z.Epaisseur, 0.3)) {
        option(u" epaisseur ");
        AjouterMesure(t, z.Epaisseur);
    }
    if (s == szCadre && !MemeMesure(z.Arrondi, 0)) {
        option(u" arrondi ");
        AjouterMesure(t, z.Arrondi);
    }
    if (parmi({szLigne, szCadre}) && z.DoubleTrait)
        option(u" double");
    if (s == szCadre && !z.Ouvert.EstVide()) {
        option(u" ouvert");
        if (z.Ouvert.Contient(bcHaut))
            t += QStringLiteral(" haut");
        if (z.Ouvert.Contient(bcBas))
            t += QStringLiteral(" bas");
    }
    if (s == szCodeBarre && !z.OrientationCodeBarre.isEmpty() && !MemeTexteSansAccents(z.OrientationCodeBarre, QStringLiteral("normal"))) {
        option(u" orientation ");
        t += SansAccents(z.OrientationCodeBarre);
    }
    if (s == szCodeBarre && z.TexteInclus)
        option(u" texteinclus");
    if (z.Lien > 0) {
        option(u" lien ");
        t += QString::number(z.Lien);
    }
}

} // namespace

QString TexteModele(const TxModele& m)
{
    const QString fin = m.Script.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString t;
    qsizetype zones = 0;
    for (const auto& b : m.Blocs)
        zones += qsizetype(b->Zones.size()) + 4;
    t.reserve(zones * 80 + m.Script.size() + 512);
    const auto ligne = [&](const QString& l) {
        t += l;
        t += fin;
    };

    if (m.EnTete.isEmpty())
        ligne(QStringLiteral("; Modèle Zov Report"));
    for (const QString& e : m.EnTete) {
        qsizetype i = 0;
        while (i < e.size() && e[i].unicode() <= u' ')
            ++i;
        ligne(i < e.size() && e[i] == u';' ? e : QStringLiteral("; ") + e);
    }

    ligne(QStringLiteral("modele"));
    ligne(QStringLiteral("  type      ") + Nom(m.TypeEdition));
    ligne(QStringLiteral("  numero    ") + QString::number(m.Numero));
    ligne(QStringLiteral("  libelle   ") + Cite(m.Libelle));
    ligne(QStringLiteral("  page      ") + Page(m));
    ligne(QStringLiteral("  marges    ") + Mesure(m.MargeHaut) + u' ' + Mesure(m.MargeDroite) + u' ' + Mesure(m.MargeBas) + u' '
          + Mesure(m.MargeGauche));
    ligne(QStringLiteral("  police    ") + Nom(m.PoliceParDefaut) + u' ' + Mesure(m.TailleParDefaut));
    if (m.Verrouille)
        ligne(QStringLiteral("  verrouille"));
    ligne(QStringLiteral("fin"));

    for (const auto& b : m.Blocs) {
        ligne(QString());
        t += QStringLiteral("bloc ");
        AjouterNom(t, b->Nom);
        t += fin;
        t += QStringLiteral("  hauteur   ");
        AjouterMesure(t, b->Hauteur);
        t += fin;
        if (!b->Attributs.EstVide()) {
            QString a = QStringLiteral("  attributs");
            static const struct {
                TxAttributBloc Attribut;
                const char* Texte;
            } Drapeaux[] = {{abNonImprime, " C"}, {abSautAvant, " SAV"}, {abSautApres, " SAP"}, {abBasDePage, " B"}, {abVide, " V"}};
            for (const auto& d : Drapeaux)
                if (b->Attributs.Contient(d.Attribut))
                    a += QString::fromLatin1(d.Texte);
            ligne(a);
        }
        for (const auto& z : b->Zones) {
            AjouterLigneZone(t, m.PoliceParDefaut, m.TailleParDefaut, *z);
            t += fin;
            if (z->Sorte == szFormule) {
                AjouterCorps(t, z->Formule, fin);
                ligne(QStringLiteral("  fin"));
            }
        }
        ligne(QStringLiteral("fin"));
    }

    ligne(QString());
    ligne(QStringLiteral("script"));
    AjouterCorps(t, m.Script, fin);
    ligne(QStringLiteral("fin"));
    return t;
}

QString TexteZoneModele(const TxZone& zone, const QString& police, double taille)
{
    QString t;
    t.reserve(160 + zone.Formule.size());
    AjouterLigneZone(t, police, taille, zone);
    t += u'\n';
    if (zone.Sorte == szFormule) {
        AjouterCorps(t, zone.Formule, QStringLiteral("\n"));
        t += QStringLiteral("  fin\n");
    }
    return t;
}

void EcrireModele(const TxModele& modele, const QString& fichier)
{
    const QString texte = TexteModele(modele);
    // The format has no escape: a value it cannot carry must not reach the
    // file, where it would read back as something else, or not at all.
    const QString refus = QStringLiteral("Le modèle ne peut pas être enregistré : ");
    QString relu;
    try {
        relu = TexteModele(*LireModeleTexte(texte));
    } catch (const ExReport& e) {
        throw ExReport(refus + QStringLiteral("son texte ne se relit pas (") + e.Message()
                       + QStringLiteral(") ; un texte ne peut pas contenir de saut de ligne, ni une formule ou le script une ligne « fin »"));
    }
    if (relu != texte)
        throw ExReport(refus + QStringLiteral("son texte ne se relit pas à l'identique ; un texte ne peut pas contenir de saut de ligne, "
                                              "ni une formule ou le script une ligne « fin »"));
    const QByteArray octets = texte.toUtf8();
    if (QString::fromUtf8(octets) != texte)
        throw ExReport(refus + QStringLiteral("un de ses textes contient un caractère qui ne s'écrit pas en UTF-8"));
    EcrireAvecEmpreinte(fichier, octets, [&] {
        // The templates' folder is the group's: never written through a link.
        QString raison;
        if (!EcrireFichierPartage(fichier, octets, raison))
            throw ExReport(QStringLiteral("Impossible d'enregistrer le modèle %1 : %2").arg(fichier, raison));
    });
}

} // namespace zov::report
