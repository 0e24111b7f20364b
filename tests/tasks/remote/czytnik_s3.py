"""An S3 client independent of the program (boto3, moto's own client library) that reads back
what the tests wrote. Usage: czytnik_s3.py ENDPOINT CA KEY SECRET BUCKET PREFIX list|get NAME|put NAME FILE"""
import sys

import boto3
from botocore.config import Config

endpoint, ca, key, secret, bucket, prefix, cmd = sys.argv[1:8]
s3 = boto3.client("s3", endpoint_url=endpoint, verify=ca, aws_access_key_id=key, aws_secret_access_key=secret,
                  region_name="eu-central-1", config=Config(s3={"addressing_style": "path"}))
if cmd == "list":
    # The whole bucket: moto's signature check refuses a listing whose prefix holds an encoded "/".
    for page in s3.get_paginator("list_objects_v2").paginate(Bucket=bucket):
        for o in page.get("Contents", []):
            rest = o["Key"][len(prefix) + 1:]
            if o["Key"].startswith(prefix + "/") and "/" not in rest:
                print(rest)
elif cmd == "get":
    sys.stdout.buffer.write(s3.get_object(Bucket=bucket, Key=prefix + "/" + sys.argv[8])["Body"].read())
elif cmd == "put":
    with open(sys.argv[9], "rb") as f:
        s3.put_object(Bucket=bucket, Key=prefix + "/" + sys.argv[8], Body=f.read())
