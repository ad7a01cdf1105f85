#pragma once
// A small stream that inflates to far more, for the readers' ceilings.
#include <QByteArray>

#include <gtest/gtest.h>
#include <zlib.h>

namespace zov::test {

// `tete`, then `remplissage` `copies` + 1 times, deflated at level 9 with
// full flushes, so that every repeat is the same block copied as it is:
// `brut`, raw (a zip member's), otherwise with the zlib wrapper. Fatal
// failures when zlib does not make the blocks alike.
inline void BombeDeflate(const QByteArray& tete, const QByteArray& remplissage, int copies, bool brut, QByteArray& bombe)
{
    z_stream z{};
    ASSERT_EQ(brut ? deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) : deflateInit(&z, 9), Z_OK);
    const auto bloc = [&](const QByteArray& entree, int vidage) {
        QByteArray sortie(64 * 1024, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entree.constData()));
        z.avail_in = uInt(entree.size());
        z.next_out = reinterpret_cast<Bytef*>(sortie.data());
        z.avail_out = uInt(sortie.size());
        EXPECT_NE(deflate(&z, vidage), Z_STREAM_ERROR);
        EXPECT_EQ(z.avail_in, 0u);
        sortie.resize(sortie.size() - qsizetype(z.avail_out));
        return sortie;
    };
    bombe = bloc(tete, Z_FULL_FLUSH);
    const QByteArray milieu = bloc(remplissage, Z_FULL_FLUSH);
    ASSERT_EQ(bloc(remplissage, Z_FULL_FLUSH), milieu);
    for (int i = 0; i < copies; ++i)
        bombe += milieu;
    bombe += bloc(remplissage, Z_FINISH);
    deflateEnd(&z);
}

} // namespace zov::test
