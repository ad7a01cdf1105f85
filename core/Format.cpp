/*
 * Builds a message in one left-to-right pass over the template, copying plain text and replacing
 * each placeholder by a formatted value. Denombrer first picks the singular or plural wording,
 * then goes through that same pass, as does the initializer-list overload. Types f and n are
 * handed to FormaterDecimales, so they follow the program's number format. The phrase returned
 * carries both the text and whether a value opens it.
 */
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "platform/rtl/Monnaie.h"

namespace zov {

namespace {

double EnDouble(const QVariant& v)
{
    if (v.metaType().id() == qMetaTypeId<Monnaie>())
        return v.value<Monnaie>().VersDouble();
    return v.toDouble();
}

} // namespace

TxPhrase Denombrer(int32_t nombre, const QString& singulier, const QString& pluriel)
{
    return Format(TraduirePluriel(singulier, pluriel, nombre), {nombre});
}

TxPhrase Format(const QString& modele, std::initializer_list<QVariant> valeurs)
{
    return Format(modele, QVariantList(valeurs));
}

TxPhrase Format(const QString& modele, const QVariantList& valeurs)
{
    QString r;
    r.reserve(modele.size() + 16);
    int suivant = 0;
    // A value put in before any word of the sentence: the sentence opens with it.
    bool tete = false;
    const qsizetype n = modele.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = modele[i];
        if (c != u'%' || i + 1 >= n) {
            r += c;
            continue;
        }
        if (modele[i + 1] == u'%') {
            r += u'%';
            ++i;
            continue;
        }
        // %[index:][-][width][.precision]type
        qsizetype j = i + 1;
        // Reads digits at j and moves past them. With none, v becomes 0: "%.f" means precision 0,
        // while "%f" keeps -1, the default.
        auto nombre = [&](int& v) {
            bool vu = false;
            v = 0;
            while (j < n && modele[j].isDigit()) {
                v = v * 10 + modele[j].digitValue();
                ++j;
                vu = true;
            }
            return vu;
        };
        int index = -1;
        int largeur = 0;
        int precision = -1;
        bool gauche = false;
        const qsizetype debut = j;
        int v = 0;
        // Leading digits are an index only if a colon follows; otherwise j goes back and they are
        // read again as the width, like the 5 of "%5.2f".
        if (nombre(v) && j < n && modele[j] == u':')
            index = v, ++j;
        else
            j = debut;
        if (j < n && modele[j] == u'-')
            gauche = true, ++j;
        nombre(largeur);
        if (j < n && modele[j] == u'.') {
            ++j;
            nombre(precision);
        }
        if (j >= n) {
            r += QStringView(modele).mid(i);
            break;
        }
        const QChar type = modele[j].toLower();
        // An unknown type is copied as written and uses up no value: "50 % de" keeps its percent
        // sign.
        if (!QStringLiteral("dusfnxeg").contains(type)) {
            r += QStringView(modele).mid(i, j - i + 1);
            i = j;
            continue;
        }
        // Indexes count from 0 and later placeholders go on from there: "%1:s %s" takes
        // valeurs[1], then valeurs[2]. A missing value shows as 0 with %d and as nothing with %s.
        if (index >= 0)
            suivant = index;
        const QVariant val = suivant < valeurs.size() ? valeurs[suivant] : QVariant();
        ++suivant;
        QString t;
        switch (type.unicode()) {
        case u'd':
        case u'u': {
            const qlonglong x = val.toLongLong();
            // The sign is set aside so that the zeros go after it: -5 with "%.3d" gives -005.
            t = QString::number(x < 0 ? -x : x);
            if (precision > 0)
                t = t.rightJustified(precision, u'0');
            if (x < 0)
                t.prepend(u'-');
            break;
        }
        case u'x':
            t = QString::number(val.toULongLong(), 16).toUpper();
            if (precision > 0)
                t = t.rightJustified(precision, u'0');
            break;
        case u'f':
        case u'n': {
            // The program's number format: decimal comma, and for %n digits
            // grouped by three with a no-break space.
            const int places = precision < 0 ? 2 : precision;
            t = val.metaType().id() == qMetaTypeId<Monnaie>() ? FormaterDecimales(val.value<Monnaie>(), places)
                                                              : FormaterDecimales(EnDouble(val), places);
            if (type == u'f')
                t.remove(QChar(SeparateurMilliers));
            break;
        }
        case u'e':
        case u'g':
            t = QString::number(EnDouble(val), type.toLatin1(), precision < 0 ? 15 : precision);
            break;
        default: // s
            t = val.toString();
            if (precision >= 0)
                t = t.left(precision);
            break;
        }
        if (t.size() < largeur)
            t = gauche ? t.leftJustified(largeur) : t.rightJustified(largeur);
        // An empty first value leaves r empty, so the next value can still open the sentence.
        if (r.isEmpty() && !t.isEmpty())
            tete = true;
        r += t;
        i = j;
    }
    return {std::move(r), tete};
}

} // namespace zov
