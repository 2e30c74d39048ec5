"""check_info_plist.py CMAKE NAME IDENTIFIER VERSION DEPLOYMENT_TARGET

Writes the application bundle's Info.plist as the Apple build does (through
write_info_plist.cmake) and reads it with plistutil and Python's plistlib:
the product's identity, the least macOS and the .tlxc document type."""

import pathlib
import plistlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent


def written(cmake, name, identifier, version, target, folder):
    output = folder / "Info.plist"
    subprocess.run([cmake, f"-DOUTPUT={output}", f"-DGCW_PRODUCT_NAME={name}",
                    f"-DGCW_PRODUCT_IDENTIFIER={identifier}", f"-DPROJECT_VERSION={version}",
                    f"-DCMAKE_OSX_DEPLOYMENT_TARGET={target}", "-P",
                    str(HERE / "write_info_plist.cmake")], check=True)
    return output


def main(cmake, name, identifier, version, target):
    with tempfile.TemporaryDirectory() as folder:
        path = written(cmake, name, identifier, version, target, pathlib.Path(folder))
        info = plistlib.loads(path.read_bytes())
        # libplist reads it as macOS's own tools would, into its binary form.
        binary = pathlib.Path(folder) / "Info.bplist"
        subprocess.run(["plistutil", "-i", str(path), "-o", str(binary), "-f", "bin"], check=True)
        assert plistlib.loads(binary.read_bytes()) == info
    expected = {
        "CFBundleExecutable": name,
        "CFBundleIdentifier": identifier,
        "CFBundleName": name,
        "CFBundlePackageType": "APPL",
        "CFBundleShortVersionString": version,
        "CFBundleVersion": version,
        "CFBundleIconFile": "icon.icns",
        "LSMinimumSystemVersion": "11.0",
        "NSPrincipalClass": "NSApplication",
        "NSHighResolutionCapable": True,
    }
    problems = [f"{key}: {info.get(key)!r}, not {value!r}"
                for key, value in expected.items() if info.get(key) != value]
    uti = identifier + ".tlxc"
    documents = info.get("CFBundleDocumentTypes")
    if documents != [{"CFBundleTypeName": "Global config file", "CFBundleTypeRole": "Editor",
                      "LSHandlerRank": "Owner", "LSItemContentTypes": [uti]}]:
        problems.append(f"CFBundleDocumentTypes: {documents!r}")
    exported = info.get("UTExportedTypeDeclarations")
    if exported != [{"UTTypeIdentifier": uti, "UTTypeDescription": "Global config file",
                     "UTTypeConformsTo": ["public.json"],
                     "UTTypeTagSpecification": {"public.filename-extension": ["tlxc"],
                                                "public.mime-type": ["application/x-tlxc"]}}]:
        problems.append(f"UTExportedTypeDeclarations: {exported!r}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
