#include "platform/MeshRayScene.h"

#include <cstdio>
#include <limits>

#include "platform/Messages.h"

namespace {

RTCDevice SharedDevice() {
    static RTCDevice device = [] {
        // Embree's AVX-512 kernels round some hits differently from its AVX2 ones, and the game
        // follows every hit for the rest of the run: held to AVX2 at most, a recorded run plays
        // the same on a machine with AVX-512 as on one without.
        RTCDevice created = rtcNewDevice("max_isa=avx2");
        if (created == nullptr) ReportLine(Translate("Embree could not start: ray tests will miss"));
        return created;
    }();
    return device;
}

}  // namespace

MeshRayScene::MeshRayScene(const ID3DXMesh& mesh) {
    RTCDevice device = SharedDevice();
    if (device == nullptr) return;
    scene = rtcNewScene(device);
    rtcSetSceneFlags(scene, RTC_SCENE_FLAG_ROBUST);
    rtcSetSceneBuildQuality(scene, RTC_BUILD_QUALITY_HIGH);

    DWORD vertexCount = mesh.GetNumVertices();
    DWORD faceCount = mesh.GetNumFaces();
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* positions = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0,
                                                                  RTC_FORMAT_FLOAT3, 3 * sizeof(float),
                                                                  vertexCount == 0 ? 1 : vertexCount));
    for (DWORD i = 0; i < vertexCount; ++i) {
        const D3DXVECTOR3& p = mesh.Position(i);
        positions[3 * i] = p.x;
        positions[3 * i + 1] = p.y;
        positions[3 * i + 2] = p.z;
    }
    auto* triangles = static_cast<unsigned*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0,
                                                                     RTC_FORMAT_UINT3, 3 * sizeof(unsigned),
                                                                     faceCount == 0 ? 1 : faceCount));
    for (DWORD f = 0; f < faceCount; ++f) {
        for (DWORD k = 0; k < 3; ++k) {
            DWORD index = mesh.Index(3 * f + k);
            // A corner past the vertices (written through a lock) makes the face degenerate, not a crash.
            triangles[3 * f + k] = index < vertexCount ? index : 0;
        }
    }
    if (faceCount == 0) triangles[0] = triangles[1] = triangles[2] = 0;
    if (vertexCount == 0) positions[0] = positions[1] = positions[2] = 0.0f;
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
}

MeshRayScene::~MeshRayScene() {
    if (scene != nullptr) rtcReleaseScene(scene);
}

bool MeshRayScene::Intersect(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, ID3DXMesh::Hit* hit) const {
    if (scene == nullptr) return false;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit query{};
    query.ray.org_x = origin.x;
    query.ray.org_y = origin.y;
    query.ray.org_z = origin.z;
    query.ray.dir_x = direction.x;
    query.ray.dir_y = direction.y;
    query.ray.dir_z = direction.z;
    query.ray.tnear = 0.0f;
    query.ray.tfar = std::numeric_limits<float>::infinity();
    query.ray.mask = 0xFFFFFFFFu;
    query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    query.hit.primID = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(scene, &context, &query);
    if (query.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
    // Embree's u and v weigh the second and third corners, as D3DX's do.
    *hit = ID3DXMesh::Hit{query.hit.primID, query.hit.u, query.hit.v, query.ray.tfar};
    return true;
}
